#!/usr/bin/env bash
# Everyday editing with the keyboard alone: types, formats with Ctrl+B, Ctrl+I and Ctrl+U,
# replaces a word everywhere with Replace All (Ctrl+H), centres the paragraph (Ctrl+E), puts a
# bullet on it from the Format menu, colours the text from the colour panel (F6 takes the
# keyboard there), opens the spelling options from the Tools menu and takes them, saves with Ctrl+S,
# starts a new document, reopens the saved one from the File menu's recent list, changes it,
# saves again and checks the file.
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
target="$work/keyboard.rtf"
fail() { echo "$1" >&2; [ -f "$target" ] && cat "$target" >&2; exit 1; }

"$wren" > "$work/wren.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

main=$(wait_window '^Wren - untitled')
xdotool windowfocus --sync "$main"
sleep 0.5
# "Bold" in bold, "slanted" in italics, "underlined" underlined, the rest plain.
xdotool key ctrl+b; xdotool type --delay 15 "Bold"; xdotool key ctrl+b
xdotool type --delay 15 " cat, "
xdotool key ctrl+i; xdotool type --delay 15 "slanted"; xdotool key ctrl+i
xdotool type --delay 15 " cat, "
xdotool key ctrl+u; xdotool type --delay 15 "underlined"; xdotool key ctrl+u
xdotool type --delay 15 " cat."

# Edit > Replace... : every "cat" becomes "dog" in one go.
xdotool key ctrl+h
dialog=$(wait_window '^Replace$')
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool type --delay 20 "cat"
xdotool key Tab
xdotool type --delay 20 "dog"
xdotool key alt+a
sleep 0.5
xdotool key Escape
gone_window '^Replace$'

# Centred (Ctrl+E), with a bullet (Format > Bullets, by its mnemonics).
menu ctrl+e
menu alt+o b
sleep 0.3
# The whole text maroon: F6 goes to the toolbar, F6 again to the colour panel's first swatch
# (black); Right moves to maroon, Enter takes it; F6 comes back to the text.
menu ctrl+a F6 F6 Right Return F6 ctrl+End
sleep 0.3
# Tools > Spelling Options..., closed with Enter (OK).
menu alt+t o
dialog=$(wait_window '^Spell Check Configuration$')
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool key Return
gone_window '^Spell Check Configuration$'

# Ctrl+S on an untitled document asks for its name.
menu ctrl+s
dialog=$(wait_window '^Save As$')
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 10 "$target"
xdotool key Return
wait_window "^Wren - $target\$" > /dev/null
[ -f "$target" ] || fail "no file written"

# A new document, then the saved one again from File > 1.
menu ctrl+n
wait_window '^Wren - untitled$' > /dev/null
menu alt+f 1
wait_window "^Wren - $target\$" > /dev/null
menu ctrl+End
xdotool type --delay 15 " Again."
menu ctrl+s
sleep 1
wait_window "^Wren - $target\$" > /dev/null

head -c 5 "$target" | grep -q '^{\\rtf' || fail "not RTF"
grep -q 'Again' "$target" || fail "the reopened document's change is missing"
[ "$(grep -o 'dog' "$target" | wc -l)" -eq 3 ] || fail "not every cat became a dog"
! grep -qw 'cat' "$target" || fail "a cat is left"
grep -Eq '\\b([^a-z]|$)' "$target" || fail "no bold"
grep -Eq '\\i([^a-z]|$)' "$target" || fail "no italics"
grep -Eq '\\ul([^a-z]|$)' "$target" || fail "no underline"
grep -Eq '\\qc([^a-z]|$)' "$target" || fail "not centred"
grep -Eq '\\ls[1-9]' "$target" || fail "no bullet"
grep -q '\\red128\\green0\\blue0' "$target" || fail "not maroon"
echo "saved and reopened: $target"
INNER
)
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "$inner" e2e "$wren" "$work"
