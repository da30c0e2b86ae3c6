#!/usr/bin/env bash
# Every stop of a spell check starts clean: nothing of the previous stop's word field, list or
# buttons is left over. Drives wren's spell dialog under Xvfb through Change with the likeliest
# suggestion, which "Replace With" holds at once, Change with a typed word, Undo Last at a
# repeated word, Delete, Ignore All and Ignore. At each repeated word it first presses Change
# All blind: there it is disabled, so the blind press must leave the text alone. Checks the saved
# text word for word.
#   spell_dialog_stops.sh path/to/wren [picture-folder]
set -euo pipefail
wren="$1"
shots="${2:-}"
[ -n "$shots" ] && shots="$(realpath -m "$shots")" && mkdir -p "$shots"
bin="$(dirname "$wren")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/bin" "$work/config"
cp "$wren" "$work/bin/"
for dict in english.dct british.dct english.frq british.frq; do
  [ -f "$bin/$dict" ] || { echo "$bin/$dict is missing: build the dictionaries" >&2; exit 1; }
  cp "$bin/$dict" "$work/bin/"
done
printf 'Line one has Teh here.\nWe recieve mail and the the post.\nA qwerp wrod, a zorblax qwerp.\n' \
  > "$work/doc.txt"

export E2E_LIB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lib.sh"
inner=$(cat <<'INNER'
set -euo pipefail
source "$E2E_LIB"
work="$1"; shots="$2"
isolate_user_folders "$work"
export XDG_DATA_HOME="$work/data"
export HOME="$work"

# Change All pressed at a repeated word: disabled there (its Change button reads Delete).
blind() {
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
  xdotool key --delay 150 alt+h alt+c
  sleep 1
}

"$work/bin/wren" "$work/doc.txt" > "$work/wren.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

main=$(wait_window "^Wren - $work/doc.txt\$")
xdotool windowfocus --sync "$main"
sleep 0.3
xdotool key F7
dialog=$(wait_window '^Spell Check$')
sleep 1.5
[ -n "$shots" ] && import -window "$dialog" "$shots/first-suggestion.png"
answer alt+h                 # Teh: Change, to the likeliest word ready in Replace With
change_to receive            # recieve
blind                        # the the: a repeated word
[ -n "$shots" ] && import -window "$dialog" "$shots/repeated-word.png"
answer alt+l                 # Undo Last: back at recieve, as it was
change_to receive            # recieve again: the Change button has its own caption back
blind; answer alt+d          # the the: Delete
answer alt+i                 # qwerp: Ignore All
change_to word               # wrod
answer alt+g                 # zorblax: Ignore; the second qwerp is ignored
done_box=$(wait_window '^Wren$')
xdotool windowfocus --sync "$done_box"
xdotool key Return
gone_window '^Spell Check$'

xdotool windowfocus --sync "$main"
sleep 0.3
xdotool key --delay 150 alt+f Down Down Return # File > Save
sleep 1
xdotool key --delay 150 alt+f Up Return # File > Exit
wait_exit
INNER
)
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "$inner" e2e "$work" "$shots"

expected='Line one has The here.
We receive mail and the post.
A qwerp word, a zorblax qwerp.'
saved="$(tr -d '\r' < "$work/doc.txt")"
[ "$saved" = "$expected" ] || { echo "saved text: '$saved', expected '$expected'" >&2; exit 1; }
echo "spell dialog stops: ok"
