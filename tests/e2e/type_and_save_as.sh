#!/usr/bin/env bash
# Starts wren under Xvfb, types a line, saves it with File > Save as... into a new file and
# checks what was written.
set -euo pipefail
wren="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

inner=$(cat <<'INNER'
set -euo pipefail
wren="$1"; work="$2"
export XDG_CONFIG_HOME="$work/config"
target="$work/saved by test.rtf"
text="Hello from the end-to-end test"

wait_window() { # name pattern -> window id
  for _ in $(seq 1 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  echo "window '$1' did not appear" >&2
  return 1
}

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
xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$inner" e2e "$wren" "$work"
