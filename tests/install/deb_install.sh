#!/usr/bin/env bash
# Installs the Debian package system-wide, uses it as a user would and removes it again:
# /usr/bin/wren starts under Xvfb with its icon, spell-checks a document with the installed
# dictionaries, and keeps its spell files in a fresh XDG_CONFIG_HOME; wrenspell checks text with
# them too. It changes the machine, so it is not part of ./test.sh: run it on a machine meant for
# it (root or sudo without a password), after scripts/package.sh.
#   tests/install/deb_install.sh [wren_VERSION_ARCH.deb]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
deb="${1:-$(ls -t "$root"/wren_*.deb 2>/dev/null | head -n 1 || true)}"

skip() { echo "SKIP: $*"; exit 0; }
fail() { echo "FAIL: $*" >&2; exit 1; }

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || skip "needs root or sudo without a password"
  sudo="sudo -n"
fi
command -v apt-get >/dev/null || skip "apt-get is not available"
for tool in xvfb-run xdotool xprop; do
  command -v "$tool" >/dev/null || skip "$tool is not available (scripts/deps.sh)"
done
[ -n "$deb" ] && [ -f "$deb" ] || skip "no wren_*.deb: build it with scripts/package.sh"
# An install the user made stays: removing it at the end would take it away.
if dpkg-query -W -f='${db:Status-Status}' wren 2>/dev/null | grep -qx installed; then
  skip "the wren package is installed already"
fi

work="$(mktemp -d)"
cleanup() {
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq wren >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

deb="$(realpath "$deb")"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null \
  || fail "apt-get could not install $deb"
for f in /usr/bin/wren /usr/bin/wrenspell /usr/share/wren/english.dct /usr/share/wren/wren.hlp \
         /usr/share/applications/org.wren.Wren.desktop \
         /usr/share/icons/hicolor/scalable/apps/org.wren.Wren.svg \
         /usr/share/metainfo/org.wren.Wren.metainfo.xml /usr/share/man/man1/wrenspell.1.gz \
         /usr/share/doc/wren/copyright; do
  [ -e "$f" ] || fail "$f is not installed"
done
desktop-file-validate /usr/share/applications/org.wren.Wren.desktop \
  || fail "desktop-file-validate rejects the installed entry"
appstreamcli validate --no-net /usr/share/metainfo/org.wren.Wren.metainfo.xml >/dev/null \
  || fail "appstreamcli rejects the installed metainfo"

# Everything runs as a user whose config folder is new.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$HOME"

# wrenspell with the installed dictionaries: American by default, British with -d.
status=0
out=$(printf 'The colour of this sentense.\n' | /usr/bin/wrenspell -l) || status=$?
[ "$status" -eq 1 ] && [ "$out" = $'colour\nsentense' ] \
  || fail "wrenspell -l printed '$out' with status $status"
status=0
out=$(printf 'The colour of this sentence.\n' | /usr/bin/wrenspell -d british -l) || status=$?
[ "$status" -eq 0 ] && [ -z "$out" ] || fail "wrenspell -d british printed '$out' ($status)"

# The window: it appears with its icon and spell-checks a document to the end.
printf 'A tset of Wren.\n' > "$work/doc.txt"
export E2E_LIB="$root/tests/e2e/lib.sh"
inner=$(cat <<'INNER'
set -euo pipefail
source "$E2E_LIB"
work="$1"
/usr/bin/wren "$work/doc.txt" > "$work/wren.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
main=$(wait_window "^Wren - $work/doc.txt\$")
icon=$(xprop -id "$main" _NET_WM_ICON)
grep -q "Icon (32 x 32)" <<<"$icon" || { echo "the window has no icon: $icon" >&2; exit 1; }
xdotool windowfocus --sync "$main"
sleep 0.3
xdotool key F7
dialog=$(wait_window '^Spell Check$')
sleep 1.5
answer alt+g                 # tset: Ignore
done_box=$(wait_window '^Wren$')
xdotool windowfocus --sync "$done_box"
xdotool key Return
gone_window '^Spell Check$'
menu alt+f Up Return         # File > Exit
wait_exit
INNER
)
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "$inner" deb "$work" \
  || fail "the installed window did not spell-check the document"

cfg="$XDG_CONFIG_HOME/wren/SPELL.CFG"
[ -f "$cfg" ] || fail "no SPELL.CFG in $XDG_CONFIG_HOME/wren/"
grep -q "/usr/share/wren/english.dct" "$cfg" || fail "SPELL.CFG does not list the installed dictionary"
[ "$(stat -c %a "$XDG_CONFIG_HOME/wren")" = 700 ] || fail "the config folder is not private"
[ ! -e /usr/bin/SPELL.CFG ] && [ ! -e /usr/share/wren/SPELL.CFG ] || fail "SPELL.CFG went beside the program"

$sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq wren >/dev/null \
  || fail "apt-get could not remove wren"
[ ! -e /usr/bin/wren ] || fail "/usr/bin/wren is still there after the removal"
echo "PASS"
