#!/usr/bin/env bash
# Check-run benchmark: wrenspell over the King James Bible and over five copies of it in one
# file, against `aspell list` and `hunspell -l -d en_US` on the same files, then the in-process
# suggestion figures (bench_checkrun).
#   bench/run-checkrun-bench.sh [REPEATS]
# Corpora (kept in build-bench/bench-data, never committed): the Bible from Debian's bible-kjv
# (verse references dropped) and the "misspelling->correction" pairs of the npm package
# @cspell/dict-en-common-misspellings. Every time is the median of REPEATS runs (default 5);
# wrenspell and aspell, which take a fraction of a second, run three times as often, since a
# shared machine's slow spells weigh on a median of few short runs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
repeats="${1:-5}"
build=build-bench
data="$build/bench-data"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"

scripts/deps.sh scripts/packages.txt scripts/bench-packages.txt
bench/prepare-corpus.sh "$build" kjv kjv5 misspellings

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWREN_BENCH=ON -DWREN_TESTS=OFF \
  -DWREN_SANITIZE=OFF >/dev/null
# Build errors are shown; ninja's progress lines are not.
cmake --build "$build" --target wrenspell bench_checkrun dictionaries -- \
  -j"${BENCH_BUILD_JOBS:-2}" | { grep -Ev '^(\[[0-9]+/[0-9]+\] |ninja: no work to do)' || true; }

# Wall time in microseconds of one run of a command (output to /dev/null; with -i FILE its
# standard input comes from FILE). The clock is bash's own: a `date` on either side would add
# the start of two processes to every time measured.
time_once() {
  local input=/dev/null t0 t1
  if [[ $1 == -i ]]; then
    input=$2
    shift 2
  fi
  t0=$EPOCHREALTIME
  "$@" <"$input" >/dev/null 2>&1 || true
  t1=$EPOCHREALTIME
  echo $((10#${t1//[.,]/} - 10#${t0//[.,]/}))
}
# median in seconds of the microsecond times on standard input
median() {
  sort -n | awk '{a[NR]=$1} END {
    m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%.3f", m / 1e6 }'
}
median_time() {
  for ((i = 0; i < repeats; i++)); do time_once "$@"; done | median
}

# The three checkers take turns, so a slow spell of a shared machine weighs on all of them.
echo "check run throughput (median of $((3 * repeats)) runs, hunspell $repeats, wall time, seconds):"
printf '  %-10s %10s %10s %10s %12s %12s\n' file wrenspell aspell hunspell "vs aspell" "words found"
for f in kjv kjv5; do
  file="$data/$f.txt"
  tw=() ta=() th=()
  for ((i = 0; i < 3 * repeats; i++)); do
    tw+=("$(time_once "$build/bin/wrenspell" "$file")")
    ta+=("$(time_once -i "$file" aspell list -l en_US)")
    if ((i < repeats)); then th+=("$(time_once hunspell -l -d en_US "$file")"); fi
  done
  w=$(printf '%s\n' "${tw[@]}" | median)
  a=$(printf '%s\n' "${ta[@]}" | median)
  h=$(printf '%s\n' "${th[@]}" | median)
  nw=$("$build/bin/wrenspell" "$file" | wc -l || true)
  na=$(aspell list -l en_US <"$file" | wc -l)
  nh=$(hunspell -l -d en_US "$file" | wc -l)
  printf '  %-10s %10s %10s %10s %11.1fx %4s/%s/%s\n' "$f" "$w" "$a" "$h" \
    "$(awk -v a="$a" -v w="$w" 'BEGIN { print (w > 0) ? a / w : 0 }')" "$nw" "$na" "$nh"
done
echo "  (words found: wrenspell/aspell/hunspell lines of output)"
echo "  wrenspell -s over the Bible: $(median_time "$build/bin/wrenspell" -s "$data/kjv.txt") s"
echo

"$build/bin/bench_checkrun" "$data/misspellings.tsv" 1000 "$repeats"
