#!/usr/bin/env bash
# Recovery copies under Xvfb: text typed and then killed with kill -9 comes back at the next start
# with its formatting, and Save writes it to its own file; after a Save a kill leaves nothing to
# offer; a recovery folder that cannot be made costs one warning and loses nothing saved.
#   recovery.sh path/to/wren
set -euo pipefail
wren="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '{\\rtf1 start\\par}' > "$work/doc.rtf"

inner=$(cat <<'INNER'
set -euo pipefail
wren="$1"; work="$2"
source "$3/recovery_common.sh"
trap 'kill -9 $pid 2>/dev/null || true' EXIT
doc="$work/doc.rtf"

# Typed, kept, killed: recovered with its formatting, then saved where it belonged.
start_and_recover "$doc"
keys "$main" ctrl+End
xdotool type --delay 20 " plain "
keys "$main" ctrl+b
xdotool type --delay 20 "heavy"
wait_copy_with heavy
kill_wren
[ "$(copies)" = 1 ] || { echo "expected one copy after the kill" >&2; exit 1; }
start_and_recover "$doc"
wait_window "^Wren - $doc\\*\$" > /dev/null # modified
keys "$main" ctrl+s
sleep 0.5
[ "$(copies)" = 0 ] || { echo "a copy is left after Save" >&2; exit 1; }
grep -q 'plain \\b heavy' "$doc" || { echo "not saved as typed (plain, then bold):" >&2; cat "$doc" >&2; exit 1; }

# Saved, then killed: nothing to offer at the next start.
xdotool type --delay 20 " more"
wait_copy_with more
keys "$main" ctrl+s
sleep 0.5
kill_wren
[ "$(copies)" = 0 ] || { echo "a copy is left after Save and kill" >&2; exit 1; }
start_wren "$doc"
main=$(wait_window "^Wren - $doc\$")
sleep 1
if xdotool search --onlyvisible --name '^Recover Documents$' >/dev/null 2>&1; then
  echo "an offer after a saved document" >&2; exit 1
fi
exit_wren "$main"

# No recovery folder can be made (its place is taken by a file): one warning, the saved file
# whole, no copy anywhere.
rm -rf "$XDG_STATE_HOME"; echo blocked > "$XDG_STATE_HOME"
: > "$work/wren.log"
start_wren "$doc"
main=$(wait_window "^Wren - $doc\$")
for word in one two three; do
  xdotool type --delay 20 " $word"
  sleep 2 # a copy attempt after each pause and each word
done
if xdotool search --onlyvisible --name '^Wren$' >/dev/null 2>&1; then
  echo "a message box for a failed copy" >&2; exit 1
fi
keys "$main" ctrl+s
sleep 0.5
exit_wren "$main"
warnings=$(grep -c 'could not be kept for recovery' "$work/wren.log" || true)
[ "$warnings" = 1 ] || { echo "$warnings warnings, expected 1:" >&2; cat "$work/wren.log" >&2; exit 1; }
grep -q 'heavy' "$doc" && grep -q 'three' "$doc" || { echo "saved text lost:" >&2; cat "$doc" >&2; exit 1; }
INNER
)
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "$inner" e2e "$wren" "$work" \
  "$(dirname "${BASH_SOURCE[0]}")"
echo "recovery: ok"
