#!/usr/bin/env bash
# Files keep their format under Xvfb: notes.md opened, typed into and saved with Ctrl+S is still
# Markdown; a zip archive named .docx that holds no document is refused with a message naming
# it, opened neither as text nor as anything else, and the file stays byte for byte as it was.
#   open_formats.sh path/to/wren
set -euo pipefail
wren="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '# Shopping\n\n- bread\n- milk\n' > "$work/notes.md"
# A zip archive with one stored file, hello.txt.
printf 'PK\003\004\024\000\000\000\000\000\000\000\000\000\000\000\000\000\005\000\000\000\005\000\000\000\011\000\000\000hello.txthello' > "$work/archive.docx"
cp "$work/archive.docx" "$work/archive.before"

export E2E_LIB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lib.sh"
inner=$(cat <<'INNER'
set -euo pipefail
source "$E2E_LIB"
wren="$1"; work="$2"
isolate_user_folders "$work"
export HOME="$work"

# Markdown: type at the end, Ctrl+S, exit.
"$wren" "$work/notes.md" > "$work/wren.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
main=$(wait_window "^Wren - $work/notes.md\$")
menu ctrl+End
xdotool type --delay 30 " and eggs"
sleep 0.3
xdotool key ctrl+s
sleep 1
wait_window "^Wren - $work/notes.md\$" > /dev/null # saved: no unsaved-changes mark
menu alt+f Up Return # File > Exit
wait_exit

# The zip, chosen in the Open dialog: refused with a message; the window keeps its untitled
# document.
"$wren" > "$work/wren.log" 2>&1 &
pid=$!
main=$(wait_window '^Wren - untitled$')
menu ctrl+o
dialog=$(wait_window '^Open$')
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 10 "$work/archive.docx"
xdotool key Return
message=$(wait_window '^Wren$')
xdotool windowfocus --sync "$message"
sleep 0.3
xdotool key Return
gone_window '^Wren$'
wait_window '^Wren - untitled$' > /dev/null
menu alt+f Up Return # File > Exit: nothing changed, no question
wait_exit
INNER
)
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "$inner" e2e "$wren" "$work"

saved="$(cat "$work/notes.md")"
case "$saved" in
  "{\\rtf"*) echo "notes.md was saved as RTF" >&2; exit 1 ;;
esac
grep -q '^# Shopping' "$work/notes.md" || { echo "notes.md lost its heading: $saved" >&2; exit 1; }
grep -q 'milk and eggs' "$work/notes.md" || { echo "notes.md lost the typing: $saved" >&2; exit 1; }
grep -q '^- bread' "$work/notes.md" || { echo "notes.md lost its list: $saved" >&2; exit 1; }
cmp -s "$work/archive.docx" "$work/archive.before" || { echo "the zip was changed" >&2; exit 1; }
echo "open formats: ok"
