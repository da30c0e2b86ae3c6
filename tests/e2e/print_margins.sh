#!/usr/bin/env bash
# Printing with page margins: under Xvfb, Printer Setup chooses printing to a PDF file and a
# top margin of 50 mm (Properties), then File > Print prints a letter of several pages. Every
# page of the file has text (no blank page) and every line is printed once (none cut at a
# page's foot).
set -euo pipefail
wren="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
command -v pdfinfo > /dev/null && command -v pdftotext > /dev/null ||
  { echo "pdfinfo and pdftotext (poppler-utils) are needed" >&2; exit 1; }

{ echo "The title of the letter"
  for i in $(seq 1 150); do echo "Line $i of the printed letter."; done
  echo "The end."; } > "$work/letter.txt"

export E2E_LIB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lib.sh"
inner=$(cat <<'INNER'
set -euo pipefail
source "$E2E_LIB"
wren="$1"; work="$2"
isolate_user_folders "$work"
pdf="$work/printed.pdf"

"$wren" "$work/letter.txt" > "$work/wren.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

main=$(wait_window "^Wren - $work/letter.txt\$")
# File > Printer Setup: New, Open, Save, Save as, Print, Printer Setup.
menu alt+f Down Down Down Down Down Return
setup=$(wait_window '^Printer Setup$')
xdotool windowfocus --sync "$setup"
sleep 0.5
xdotool key alt+f ctrl+a # Output file
xdotool type --delay 10 "$pdf"
xdotool key alt+r # Properties
properties=$(wait_window '^Printer Properties$')
xdotool windowfocus --sync "$properties"
sleep 0.5
xdotool key Tab Tab Tab Tab ctrl+a # units, paper size, then the top margin
xdotool type --delay 30 "50"
xdotool key Tab Return
gone_window '^Printer Properties$'
xdotool windowfocus --sync "$setup"
sleep 0.3
xdotool key Return # Use Printer
gone_window '^Printer Setup$'

menu ctrl+p
for _ in $(seq 1 100); do [ -s "$pdf" ] && break; sleep 0.2; done
sleep 1
[ -s "$pdf" ] || { echo "nothing printed" >&2; exit 1; }
kill $pid 2>/dev/null || true
INNER
)
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "$inner" e2e "$wren" "$work"

pdf="$work/printed.pdf"
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
[ "${pages:-0}" -ge 2 ] || { echo "expected several pages, got '${pages:-}'" >&2; exit 1; }
blank=0
for page in $(seq 1 "$pages"); do
  [ -n "$(pdftotext -f "$page" -l "$page" "$pdf" - | tr -d '[:space:]')" ] || blank=$((blank + 1))
done
[ "$blank" -eq 0 ] || { echo "$blank of $pages pages are blank" >&2; exit 1; }
printed="$(pdftotext "$pdf" - | tr -s ' \n\f' '\n\n\n' | grep -v '^$')"
expected="$(tr -s ' \n' '\n\n' < "$work/letter.txt" | grep -v '^$')"
[ "$printed" = "$expected" ] ||
  { echo "the printed text differs from the letter:" >&2;
    diff <(echo "$expected") <(echo "$printed") | head -20 >&2; exit 1; }
echo "printed $pages pages with a 50 mm top margin: ok"
