#!/usr/bin/env bash
# Starts wren under Xvfb, types a line, saves it with File > Save as... into a new file and
# checks what was written.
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
target="$work/saved by test.rtf"
text="Hello from the end-to-end test"


"$wren" > "$work/wren.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

main=$(wait_window '^Wren - untitled$')
xdotool windowfocus --sync "$main"
sleep 0.5
xdotool type --delay 15 "$text"

# File > Save as... : New, Open, Save, Save as (the separator is skipped).
xdotool key --delay 150 alt+f Down Down Down Return
dialog=$(wait_window '^Save As$')
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 10 "$target"
xdotool key Return

wait_window "^Wren - $target\$" > /dev/null
[ -f "$target" ] || { echo "no file written" >&2; exit 1; }
head -c 5 "$target" | grep -q '^{\\rtf' || { echo "not RTF: $(head -c 40 "$target")" >&2; exit 1; }
grep -q "$text" "$target" || { echo "text missing from the file" >&2; cat "$target" >&2; exit 1; }
echo "saved: $target"
INNER
)
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "$inner" e2e "$wren" "$work"
