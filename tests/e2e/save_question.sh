#!/usr/bin/env bash
# The question about unsaved changes under Xvfb: Escape at it, after File > Exit and after
# File > New, keeps the document (Cancel); the text typed is then saved and wren exits. On the
# way, Ctrl+Z and Ctrl+Y in the text take the typing back and bring it back again.
#   save_question.sh path/to/wren
set -euo pipefail
wren="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'keep me\n' > "$work/doc.txt"

export E2E_LIB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lib.sh"
inner=$(cat <<'INNER'
set -euo pipefail
source "$E2E_LIB"
wren="$1"; work="$2"
isolate_user_folders "$work"
export HOME="$work"

# Escape at the question, which must then be gone with wren still running.
escape_question() {
  question=$(wait_window '^Wren$')
  xdotool windowfocus --sync "$question"
  sleep 0.3
  xdotool key Escape
  gone_window '^Wren$'
  sleep 0.5
  kill -0 $pid 2>/dev/null || { echo "wren ended after Escape at the question" >&2; exit 1; }
}

"$wren" "$work/doc.txt" > "$work/wren.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

main=$(wait_window "^Wren - $work/doc.txt\$")
menu ctrl+Home
xdotool type --delay 30 "more "
sleep 0.3
xdotool key ctrl+z
sleep 0.3
xdotool key ctrl+y
sleep 0.3
menu alt+f Up Return # File > Exit
escape_question
menu alt+f Return    # File > New
escape_question
wait_window "^Wren - $work/doc.txt\\*?\$" > /dev/null # "*": unsaved changes
menu alt+f Down Down Return # File > Save
sleep 1
menu alt+f Up Return # File > Exit: saved, so no question
wait_exit
INNER
)
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "$inner" e2e "$wren" "$work"

saved="$(tr -d '\r' < "$work/doc.txt")"
[ "$saved" = "more keep me" ] || { echo "saved text: '$saved', expected 'more keep me'" >&2; exit 1; }
echo "save question: ok"
