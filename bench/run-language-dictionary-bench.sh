#!/usr/bin/env bash
# Each bundled main dictionary beside aspell's and Hunspell's dictionary of the same language:
# Open time and lookup rate. Installs the bench-only packages, builds an optimised build in
# build-bench (no sanitizers) and prints one row per language.
#   bench/run-language-dictionary-bench.sh [REPEATS] [SAMPLE]
# The words looked up: SAMPLE words (20,000 by default) evenly spaced through the language's
# own word list, each followed by a misspelt variant (one letter moved on in the alphabet).
# Columns per speller: open ms, millions of lookups per second, % of the list's words and % of
# the variants accepted (a variant may be a real word). CPU time, medians of REPEATS (5).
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
done <<'LISTS'
english.dct|/usr/share/dict/american-english-large|en_US|en_US
british.dct|/usr/share/dict/british-english-large|en_GB|en_GB
german.dct|/usr/share/dict/ngerman|de_DE|de_DE
french.dct|/usr/share/dict/french|fr|fr
spanish.dct|/usr/share/dict/spanish|es|es_ES
italian.dct|/usr/share/dict/italian|it|it_IT
dutch.dct|/usr/share/dict/dutch|nl|nl
portuguese.dct|/usr/share/dict/portuguese|pt_PT|pt_PT
brazilian.dct|/usr/share/dict/brazilian|pt_BR|pt_BR
swedish.dct|/usr/share/dict/swedish|sv|sv_SE
danish.dct|/usr/share/dict/danish|da|da_DK
bokmal.dct|/usr/share/dict/bokmaal|nb|nb_NO
nynorsk.dct|/usr/share/dict/nynorsk|nn|nn_NO
catalan.dct|/usr/share/dict/catalan|ca|ca
LISTS
