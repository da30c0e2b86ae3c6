#!/usr/bin/env bash
# Main dictionary benchmark: installs the bench-only packages, builds an optimised build in
# build-bench (no sanitizers), prepares the corpora and prints the figures.
#   bench/run-dictionary-bench.sh [REPEATS]
# Corpora (kept in build-bench/bench-data, never committed): the King James Bible from Debian's
# bible-kjv (verse references dropped) and the "misspelling->correction" pairs of the npm
# package @cspell/dict-en-common-misspellings.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
repeats="${1:-5}"
build=build-bench
data="$build/bench-data"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"

scripts/deps.sh scripts/packages.txt scripts/bench-packages.txt
bench/prepare-corpus.sh "$build" kjv misspellings

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWREN_BENCH=ON -DWREN_TESTS=OFF \
  -DWREN_SANITIZE=OFF >/dev/null
# Build errors are shown; ninja's progress lines are not.
cmake --build "$build" --target bench_dictionary -- -j"${BENCH_BUILD_JOBS:-2}" \
  | { grep -Ev '^(\[[0-9]+/[0-9]+\] |ninja: no work to do)' || true; }

"$build/bench/bin/bench_dictionary" "$build/bin/english.dct" "$data/kjv.txt" \
  "$data/misspellings.tsv" "$repeats"
