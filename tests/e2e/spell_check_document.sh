#!/usr/bin/env bash
# Spell-checks a document in wren under Xvfb with Tools > Spell Check Document: Change, Delete
# of a repeated word, Add, Ignore All, Undo Last, Ignore; then its second line alone with Tools >
# Spell Check Selected, where an option switched on with Options serves the rest of the run.
# Saves the document and checks the saved text, the user dictionary and the configuration file
# that wren built at first start.
# wren runs from a private copy of its folder, with private settings, so the user's own files
# are never touched.
#   spell_check_document.sh path/to/wren [picture-folder]
# With a picture folder, a second check run leaves pictures of the spell dialog and of both
# pages of the configuration dialog there.
set -euo pipefail
wren="$1"
shots="${2:-}"
[ -n "$shots" ] && shots="$(realpath -m "$shots")" && mkdir -p "$shots"
bin="$(dirname "$wren")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/bin" "$work/config"
cp "$wren" "$work/bin/"
for dict in english.dct british.dct; do
  [ -f "$bin/$dict" ] || { echo "$bin/$dict is missing: build the dictionaries" >&2; exit 1; }
  cp "$bin/$dict" "$work/bin/"
done
cp "$bin"/*.hlp "$work/bin/" 2>/dev/null || true
printf 'Teh cat sat on the the mat. A zorblaxian wrod, a qwerp wrod.\nSecond line with a mispelt wurd WRXQ.\n' \
  > "$work/doc.txt"

export E2E_LIB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lib.sh"
inner=$(cat <<'INNER'
set -euo pipefail
settle=2
source "$E2E_LIB"
work="$1"; shots="$2"
isolate_user_folders "$work"
export XDG_DATA_HOME="$work/data"
export HOME="$work"


"$work/bin/wren" "$work/doc.txt" > "$work/wren.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

main=$(wait_window "^Wren - $work/doc.txt\$")
menu alt+t Return # Tools > Spell Check Document
dialog=$(wait_window '^Spell Check$')
sleep 2
change_to The  # Teh
answer alt+d   # the the: Delete
answer alt+a   # zorblaxian: Add
answer alt+i   # wrod: Ignore All
answer alt+l   # qwerp: Undo Last, back at wrod
change_to word # wrod
answer alt+g   # qwerp: Ignore
answer alt+g   # the second wrod stops again: its Ignore All was undone
answer alt+g   # mispelt
answer alt+g   # wurd
answer alt+g   # WRXQ
done_box=$(wait_window '^Wren$')
xdotool windowfocus --sync "$done_box"
xdotool key Return
gone_window '^Spell Check$'
# The added word reaches the user dictionary when the run ends, not only when wren ends.
for _ in $(seq 1 50); do
  grep -q 'zorblaxian' "$work/bin/default.udt" 2>/dev/null && break
  sleep 0.1
done
grep -q 'zorblaxian' "$work/bin/default.udt" 2>/dev/null ||
  { echo "default.udt was not written at the end of the run" >&2; exit 1; }

# The second line alone: the first line's qwerp and wrod must not stop this run.
menu ctrl+End Left shift+Home alt+t Down Return # Tools > Spell Check Selected
dialog=$(wait_window '^Spell Check$')
sleep 2
answer alt+g   # mispelt
change_to word # wurd
# WRXQ: Options, Ignore words in UPPERCASE, OK; then Start reads the word again and accepts it.
answer alt+o
config=$(wait_window '^Spell Check Configuration$')
xdotool windowfocus --sync "$config"
sleep 0.5
xdotool mousemove --window "$config" 120 12 click 1 # the Options tab
sleep 0.5
xdotool key --delay 200 alt+u Return
gone_window '^Spell Check Configuration$'
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool mousemove --window "$dialog" 45 94 click 1 # Start
sleep 2
done_box=$(wait_window '^Wren$')
xdotool windowfocus --sync "$done_box"
xdotool key Return
gone_window '^Spell Check$'

menu alt+f Down Down Return # File > Save
sleep 1

if [ -n "$shots" ]; then
  menu ctrl+Home F7 # stops at qwerp
  dialog=$(wait_window '^Spell Check$')
  sleep 2
  import -window "$dialog" "$shots/spell-dialog.png"
  answer alt+o
  config=$(wait_window '^Spell Check Configuration$')
  xdotool windowfocus --sync "$config"
  sleep 1
  import -window "$config" "$shots/config-dictionaries.png"
  xdotool mousemove --window "$config" 120 12 click 1 # the Options tab
  sleep 1
  import -window "$config" "$shots/config-options.png"
  xdotool key Escape
  # The configuration built at first start counts as changed until it is saved: Cancel asks.
  question=$(wait_window '^Wren$')
  xdotool windowfocus --sync "$question"
  xdotool key Return
  gone_window '^Spell Check Configuration$'
  answer Escape
  gone_window '^Spell Check$'
fi

menu alt+f Up Return # File > Exit
wait_exit
INNER
)
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "$inner" e2e "$work" "$shots"

fail() { echo "$1" >&2; exit 1; }
expected='The cat sat on the mat. A zorblaxian word, a qwerp wrod.
Second line with a mispelt word WRXQ.'
saved="$(tr -d '\r' < "$work/doc.txt")"
[ "$saved" = "$expected" ] || fail "saved text: '$saved', expected '$expected'"
[ -f "$work/bin/default.udt" ] || fail "default.udt was not written"
udt="$(tr -d '\r' < "$work/bin/default.udt")"
grep -q '^IGN_[0-9]*=zorblaxian$' <<< "$udt" || fail "zorblaxian not in default.udt: $udt"
if grep -q 'wrod' <<< "$udt"; then fail "an Ignore All word went into default.udt: $udt"; fi
cfg="$work/bin/SPELL.CFG"
[ -f "$cfg" ] || fail "SPELL.CFG was not written"
grep -q "=T$work/bin/english.dct" "$cfg" || fail "english.dct not enabled: $(cat "$cfg")"
grep -q "=F$work/bin/british.dct" "$cfg" || fail "british.dct not listed disabled: $(cat "$cfg")"
grep -q "U_DCT_0=T$work/bin/default.udt" "$cfg" || fail "default.udt not configured: $(cat "$cfg")"
grep -q "^soUpcase=1" "$cfg" || fail "the option set with Options was not kept: $(cat "$cfg")"
echo "spell check of the document: ok"
