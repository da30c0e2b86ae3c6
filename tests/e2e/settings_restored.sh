#!/usr/bin/env bash
# Starts wren under Xvfb, picks a document background colour in the colour panel, hides the
# toolbar and the colour panel and turns word wrap off, exits; starts it again and checks that the
# window comes back that way (on screen and in wren26.ini); opens the help with F1 and exits again.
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
ini="$XDG_CONFIG_HOME/wren/wren26.ini"
purple=8388736 # 0x800080, the colour panel's "Purple" swatch

start() {
  "$wren" >> "$work/wren.log" 2>&1 &
  pid=$!
  main=$(wait_window '^Wren - untitled$')
  xdotool windowfocus --sync "$main"
  sleep 0.8
  eval "$(xdotool getwindowgeometry --shell "$main")" # X Y WIDTH HEIGHT
}

exit_wren() { # File > Exit, the last item of the File menu
  xdotool key --delay 150 alt+f Up Return
  wait_exit
}

pixel() { # x y -> colour as the window shows it, "#RRGGBB"
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -n1 |
    grep -o '#[0-9A-Fa-f]\{6\}' | head -n1 | tr a-f A-F
}

expect_key() { # key value
  tr -d '\r' < "$ini" | grep -qx "$1=$2" || { echo "wren26.ini: expected $1=$2" >&2; cat "$ini" >&2; exit 1; }
}

expect_settings() {
  expect_key RichEdit1_Color "$purple"
  expect_key ColorPanelVisible1_Checked False
  expect_key Wordwrap1_Checked False
  expect_key ToolbarVisible1_Checked False
}

# ---- First run: change the colour and the three switches.
start
# The background swatches: a grid of 4 x 4 under "Background Color" at the top of the colour
# panel, which runs down the window's right edge below the menu bar (about 24 pixels).
menu=24
xdotool mousemove --sync $((X + WIDTH - 147 + 8 + 32 + 16)) $((Y + menu + 2 + 184 + 24 + 12)) click 1
sleep 0.3
# View: Toolbar Visible, Color Panel  Visible, Toolbars Color, Default Text Color,
# Text Background Color, Wordwrap.
xdotool key --delay 150 alt+v Return
xdotool key --delay 150 alt+v Down Return
xdotool key --delay 150 alt+v Down Down Down Down Down Return
sleep 0.3
exit_wren
[ -f "$ini" ] || { echo "no wren26.ini written" >&2; exit 1; }
expect_settings

# ---- Second run: everything comes back.
start
want="#800080"
# The middle of the window, and where the toolbar and the colour panel were: all document now.
for point in "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))" \
             "$((X + 60)) $((Y + menu + 40))" \
             "$((X + WIDTH - 60)) $((Y + HEIGHT / 2))"; do
  got=$(pixel $point)
  [ "$got" = "$want" ] || { echo "at $point the window shows $got, expected $want" >&2; exit 1; }
done
# F1 opens the user's guide in the help window; closing the main window still ends the program.
xdotool key F1
wait_window '^Wren Help$' > /dev/null
xdotool windowfocus --sync "$main"
sleep 0.3
exit_wren
# Restored, then saved again at closing: the file still holds the changes.
expect_settings
echo "settings restored"
INNER
)
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "$inner" e2e "$wren" "$work"
