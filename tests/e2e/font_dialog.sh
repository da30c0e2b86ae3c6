#!/usr/bin/env bash
# The Font dialog under Xvfb: Enter takes it as OK and Escape as Cancel, each closing the whole
# dialog (the font chooser inside it stays, so the next one is whole too), and OK on the dialog
# as it opened changes nothing: regular text stays upright and takes no colour of its own.
set -euo pipefail
wren="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export E2E_LIB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lib.sh"
inner=$(cat <<'INNER'
set -euo pipefail
source "$E2E_LIB"
wren="$1"; work="$2"
isolate_user_folders "$work"
target="$work/font.rtf"
fail() { echo "$1" >&2; [ -f "$target" ] && cat "$target" >&2; exit 1; }

"$wren" > "$work/wren.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

main=$(wait_window '^Wren - untitled$')
xdotool windowfocus --sync "$main"
sleep 0.5
xdotool type --delay 15 "Plain words, left as they are"
xdotool key ctrl+a

# Edit > Font... (Undo, Redo, then Font), answered by one key each time.
for key in Return Escape Return Return; do
  menu alt+e Down Down Return
  font=$(wait_window '^Font$')
  xdotool windowfocus --sync "$font"
  sleep 0.5
  xdotool key "$key"
  gone_window '^Font$' || fail "the Font dialog stayed open after $key"
done

menu ctrl+s
dialog=$(wait_window '^Save As$')
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 10 "$target"
xdotool key Return
wait_window "^Wren - $target\$" > /dev/null
[ -f "$target" ] || fail "no file written"
grep -q 'Plain words' "$target" || fail "the text is missing"
! grep -Eq '\\i([^a-z0-9]|$)' "$target" || fail "OK on the untouched dialog made the text italic"
! grep -Eq '\\cf[1-9]' "$target" || fail "OK on the untouched dialog gave the text a colour"
! grep -Eq '\\b([^a-z0-9]|$)' "$target" || fail "OK on the untouched dialog made the text bold"
echo "font dialog: ok"
INNER
)
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "$inner" e2e "$wren" "$work"
