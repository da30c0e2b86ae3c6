#!/usr/bin/env bash
# A misspelling typed into wren is fixed from its right-click menu: the menu key on the marked
# word, the first suggestion taken, the document saved. Checks the saved text.
#   spell_marks.sh path/to/wren
set -euo pipefail
wren="$1"
bin="$(dirname "$wren")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/bin" "$work/config"
cp "$wren" "$work/bin/"
# The dictionaries with their frequency tables, which rank the menu's suggestions, as installed.
for dict in english.dct british.dct english.frq british.frq; do
  [ -f "$bin/$dict" ] || { echo "$bin/$dict is missing: build the dictionaries" >&2; exit 1; }
  cp "$bin/$dict" "$work/bin/"
done
printf 'Start.\n' > "$work/doc.txt"

export E2E_LIB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lib.sh"
inner=$(cat <<'INNER'
set -euo pipefail
source "$E2E_LIB"
work="$1"
isolate_user_folders "$work"
export XDG_DATA_HOME="$work/data"
export HOME="$work"

"$work/bin/wren" "$work/doc.txt" > "$work/wren.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

main=$(wait_window "^Wren - $work/doc.txt\$")
menu ctrl+End
xdotool type --delay 60 ' The qick fox'
sleep 0.5
menu Left Left Left Left Left Left Menu # the caret in qick, its menu
sleep 1
[ -n "${E2E_SHOT:-}" ] && import -window root "$E2E_SHOT"
xdotool key --delay 150 Down Return # the first suggestion
sleep 0.5
menu alt+f Down Down Return # File > Save
sleep 1
menu alt+f Up Return # File > Exit
wait_exit
INNER
)
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "$inner" e2e "$work"

saved="$(tr -d '\r' < "$work/doc.txt")"
if [ "$saved" != $'Start.\n The quick fox' ]; then
  echo "saved text differs: '$saved'" >&2
  cat "$work/wren.log" >&2 || true
  exit 1
fi
