#!/usr/bin/env bash
# SVG pictures that name other files, a FIFO among them: opened inside an RTF document from the
# command line and inserted with Edit > Insert picture, under strace. Wren opens neither file and
# stays responsive (an open of the FIFO would hang it for good).
#   hostile_pictures.sh path/to/wren
set -euo pipefail
wren="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
command -v strace >/dev/null || { echo "strace is not installed: skipped"; exit 0; }

printf 'not for pictures\n' > "$work/secret.png"
mkfifo "$work/fifo.png"
cat > "$work/evil.svg" <<SVG
<?xml-stylesheet type="text/css" href="$work/fifo.png"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="60" height="30">
<rect width="60" height="30" fill="orange"/>
<image width="20" height="20" href="$work/secret.png"/>
<image x="20" width="20" height="20" xlink:href="file://$work/fifo.png"/>
<rect x="40" width="20" height="20" style="fill:url($work/secret.png)"/>
</svg>
SVG
hex=$(od -An -v -tx1 "$work/evil.svg" | tr -d ' \n')
printf '{\\rtf1\\ansi Before {\\pict\\pngblip\\picw60\\pich30 %s} after.}' "$hex" > "$work/doc.rtf"

export E2E_LIB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lib.sh"
inner=$(cat <<'INNER'
set -euo pipefail
source "$E2E_LIB"
wren="$1"; work="$2"
isolate_user_folders "$work"
export HOME="$work"
fail() { echo "hostile pictures: $*" >&2; exit 1; }

strace -f -qq -e trace=open,openat,openat2 -o "$work/opens.log" "$wren" "$work/doc.rtf" \
  > "$work/wren.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
# Generous bounds: strace and the sanitizers slow everything; a hang never ends at all.
main=$(wait_window "^Wren - $work/doc.rtf\$" 600) || fail "the document did not open"

menu alt+e Up Up Return # Edit > Insert picture...: up from the first item, the last but one
dialog=$(wait_window '^(Open|Insert Picture)$' 300) || fail "no picture dialog"
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 10 "$work/evil.svg"
xdotool key Return
gone_window '^(Open|Insert Picture)$' || fail "the picture dialog stayed"
# Responsive: a new document comes at once (Ctrl+N asks about the changes first).
menu ctrl+n
question=$(wait_window '^Wren$' 300) || fail "wren does not answer after the insert"
xdotool windowfocus --sync "$question"
xdotool key n
wait_window '^Wren - untitled' 300 > /dev/null || fail "no new document"
kill $pid
INNER
)
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "$inner" e2e "$wren" "$work"

if grep -E "secret\.png|fifo\.png" "$work/opens.log" | grep -v ENOENT; then
  echo "hostile pictures: wren opened a file a picture named" >&2
  exit 1
fi
grep -q "evil\.svg" "$work/opens.log" || { echo "hostile pictures: the picture was never read" >&2; exit 1; }
echo "hostile pictures: ok"
