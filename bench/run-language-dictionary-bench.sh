#!/usr/bin/env bash
# Each bundled main dictionary beside aspell's and Hunspell's dictionary of the same language:
# Open time and lookup rate. Installs the bench-only packages, builds an optimised build in
# build-bench (no sanitizers) and prints one row per language.
#   bench/run-language-dictionary-bench.sh [REPEATS] [SAMPLE]
# The words looked up: SAMPLE words (20,000 by default) evenly spaced through the language's
# own word list, each followed by a misspelt variant (one letter moved on in the alphabet).
# Columns per speller: open ms, millions of lookups per second, % of the list's words and % of
# the variants accepted (a variant may be a real word). CPU time, medians of REPEATS (5).
#
# On the 2-core development machine (Release, 20,000 words and their variants per language;
# aspell reads its compiled .rws files, Hunspell builds its tables from .dic and .aff):
#
#   language    dct KB | open ms: Wren aspell Hunspell | Mlookups/s: Wren aspell Hunspell
#   english        641 |          0.4    1.0     18.2  |            17.70  1.99  0.39
#   british        643 |          0.3    0.8     26.0  |            16.38  1.76  0.26
#   german         730 |          0.3    0.8     22.9  |            11.98  0.37  0.08
#   french         362 |          0.3    1.2     37.5  |            14.12  1.59  0.07
#   spanish        324 |          0.2    4.4     26.4  |            18.95  0.95  0.36
#   italian        200 |          0.1    2.4     32.8  |            17.47  0.35  0.32
#   dutch         1714 |          0.7    1.4     60.0  |            11.99  1.47  0.08
#   portuguese     272 |          0.2    1.0     14.4  |            14.17  0.55  0.46
#   brazilian      196 |          0.1   70.6    217.2  |            16.27  0.11  0.09
#   swedish        213 |          0.1    0.6     45.0  |            18.34  2.37  0.11
#   danish         691 |          0.3    1.1     50.9  |            13.48  1.21  0.01
#   bokmal        1568 |          0.7    1.2     92.4  |            10.81  0.70  0.16
#   nynorsk       1082 |          0.5    0.9     57.0  |            10.34  0.90  0.19
#   catalan        461 |          0.2    1.6     64.5  |            14.13  0.47  0.22
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
repeats="${1:-5}"
sample="${2:-20000}"
build=build-bench
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"

scripts/deps.sh scripts/packages.txt scripts/bench-packages.txt

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWREN_BENCH=ON -DWREN_TESTS=OFF \
  -DWREN_SANITIZE=OFF >/dev/null
# Build errors are shown; ninja's progress lines are not.
cmake --build "$build" --target bench_language_dictionary -- -j"${BENCH_BUILD_JOBS:-2}" \
  | { grep -Ev '^(\[[0-9]+/[0-9]+\] |ninja: no work to do|dctbuild: )' || true; }

printf "%-12s %7s" language "dct KB"
for peer in Wren aspell Hunspell; do printf "  %-8s %8s %7s %5s %5s" "$peer" "open ms" "Mlook/s" "known" "vars"; done
echo
while IFS='|' read -r dct list aspell hunspell; do
  [ -e "$build/bin/$dct" ] && [ -e "$list" ] || continue
  "$build/bench/bin/bench_language_dictionary" "${dct%.dct}" "$build/bin/$dct" "$list" \
    "$aspell" "$hunspell" "$repeats" "$sample"
done < <(grep -v '^#' bench/language-lists.txt)
