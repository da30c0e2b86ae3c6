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

# Wall and processor time (user + system) in microseconds of one run of a command, as
# "WALL CPU" (output to /dev/null; with -i FILE its standard input comes from FILE). Both come
# from bash itself: a `date` or a timing program around the command would add the start of
# processes to every time measured.
time_once() {
  local input=/dev/null TIMEFORMAT='%3R %3U %3S' times
  if [[ $1 == -i ]]; then
    input=$2
    shift 2
  fi
  times=$({ time "$@" <"$input" >/dev/null 2>&1 || true; } 2>&1)
  awk '{ printf "%d %d\n", $1 * 1e6, ($2 + $3) * 1e6 }' <<<"$times"
}
# median in seconds of the microsecond times on standard input
median() {
  sort -n | awk '{a[NR]=$1} END {
    m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%.3f", m / 1e6 }'
}
# "median [min-max]" in seconds of the microsecond times on standard input
spread() {
  sort -n | awk '{a[NR]=$1} END {
    m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
    printf "%.3f [%.3f-%.3f]", m / 1e6, a[1] / 1e6, a[NR] / 1e6 }'
}
median_time() {
  for ((i = 0; i < repeats; i++)); do time_once "$@"; done | cut -d' ' -f1 | median
}
# The median of the ratios A/B of paired times (two columns on standard input).
paired_ratio() {
  awk '$2 > 0 { print $1 / $2 }' | sort -g | awk '{a[NR]=$1} END {
    m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
    printf "%.3f [%.3f-%.3f]", m, a[1], a[NR] }'
}

# The three checkers take turns, so a slow spell of a shared machine weighs on all of them; the
# ratios are taken run by run, wrenspell against the aspell run beside it.
echo "check run throughput (wrenspell and aspell $((3 * repeats)) runs each, hunspell $repeats;"
echo "seconds as median [min-max]):"
for f in kjv kjv5; do
  file="$data/$f.txt"
  tw=() ta=() th=()
  for ((i = 0; i < 3 * repeats; i++)); do
    tw+=("$(time_once "$build/bin/wrenspell" "$file")")
    ta+=("$(time_once -i "$file" aspell list -l en_US)")
    if ((i < repeats)); then th+=("$(time_once hunspell -l -d en_US "$file")"); fi
  done
  column() { printf '%s\n' "${@:2}" | cut -d' ' -f"$1"; }
  nw=$("$build/bin/wrenspell" "$file" | wc -l || true)
  na=$(aspell list -l en_US <"$file" | wc -l)
  nh=$(hunspell -l -d en_US "$file" | wc -l)
  echo "  $f (lines of output: wrenspell $nw, aspell $na, hunspell $nh)"
  printf '    %-10s wall %-24s processor %s\n' \
    wrenspell "$(column 1 "${tw[@]}" | spread)" "$(column 2 "${tw[@]}" | spread)" \
    aspell "$(column 1 "${ta[@]}" | spread)" "$(column 2 "${ta[@]}" | spread)" \
    hunspell "$(column 1 "${th[@]}" | spread)" "$(column 2 "${th[@]}" | spread)"
  printf '    wrenspell/aspell, run by run: wall %s, processor %s\n' \
    "$(paste -d' ' <(column 1 "${tw[@]}") <(column 1 "${ta[@]}") | paired_ratio)" \
    "$(paste -d' ' <(column 2 "${tw[@]}") <(column 2 "${ta[@]}") | paired_ratio)"
done
echo "  wrenspell -s over the Bible: $(median_time "$build/bin/wrenspell" -s "$data/kjv.txt") s"
echo

"$build/bin/bench_checkrun" "$data/misspellings.tsv" 1000 "$repeats"
