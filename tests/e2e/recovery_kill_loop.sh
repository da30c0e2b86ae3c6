#!/usr/bin/env bash
# Kills at random moments lose nothing typed long enough before them: each round starts wren
# (recovering what the last round left), types words with short random pauses, and is ended
# with kill -9 at a random moment. At the end every word typed more than 2.5 s before its round's
# kill must be in the document (the delays are shortened: a copy at the latest 1.5 s after a
# change, standing for the 25 s of a normal run).
#   recovery_kill_loop.sh path/to/wren [ROUNDS]
set -euo pipefail
wren="$1"
rounds="${2:-12}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '{\\rtf1 start\\par}' > "$work/loop.rtf"

inner=$(cat <<'INNER'
set -euo pipefail
wren="$1"; work="$2"; rounds="$4"
source "$3/recovery_common.sh"
trap 'kill -9 $pid 2>/dev/null || true' EXIT
doc="$work/loop.rtf"
now() { date +%s.%N; }
: > "$work/typed"  # word  time typed  time of its round's kill

for round in $(seq 1 "$rounds"); do
  start_and_recover "$doc"
  xdotool windowfocus --sync "$main"
  keys "$main" ctrl+End
  life=$(awk -v r=$RANDOM 'BEGIN { printf "%.2f", 0.5 + r / 32767 * 2.5 }')
  ( sleep "$life"; kill -9 "$pid" 2>/dev/null || true ) &
  killer=$!
  word=0
  while kill -0 "$pid" 2>/dev/null; do
    word=$((word + 1))
    xdotool type --delay 5 " r${round}w${word}" 2>/dev/null || true
    echo "r${round}w${word} $(now)" >> "$work/round"
    sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.2f", r / 32767 * 0.4 }')"
  done
  killed=$(now)
  wait "$killer" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -f "$work/round" ]; then
    sed "s/\$/ $killed/" "$work/round" >> "$work/typed"
    rm -f "$work/round"
  fi
done

start_and_recover "$doc"
keys "$main" ctrl+s
sleep 0.5
exit_wren "$main"
[ "$(copies)" = 0 ] || { echo "copies left after Save and Exit" >&2; exit 1; }

missing=0
while read -r word typed killed; do
  if awk -v t="$typed" -v k="$killed" 'BEGIN { exit !(k - t > 2.5) }'; then
    grep -q "$word\\b" "$doc" || { echo "lost: $word (typed $typed, killed $killed)" >&2; missing=1; }
  fi
done < "$work/typed"
kept=$(grep -o 'r[0-9]*w[0-9]*' "$doc" | wc -l)
echo "$(wc -l < "$work/typed") words typed, $kept kept"
[ "$missing" = 0 ]
INNER
)
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "$inner" e2e "$wren" "$work" \
  "$(dirname "${BASH_SOURCE[0]}")" "$rounds"
echo "recovery kill loop: ok"
