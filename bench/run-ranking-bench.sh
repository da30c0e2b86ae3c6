#!/usr/bin/env bash
# Ranked suggestions against the common misspellings of @cspell/dict-en-common-misspellings,
# beside the dialog's order, aspell's and Hunspell's, in one run.
#   bench/run-ranking-bench.sh [WORDS]   (the first WORDS pairs, 1,000 by default)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=build-bench
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
missing=$(grep -v '^#' scripts/bench-packages.txt | xargs -n1 | while read -r p; do
  dpkg -s "$p" >/dev/null 2>&1 || echo "$p"; done)
[ -z "$missing" ] || { apt-get update -qq && apt-get install -y -qq $missing >/dev/null; }
cmake -S . -B "$build" -G Ninja -DWREN_BENCH=ON -DWREN_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target ranking_bench -- -j"${BENCH_BUILD_JOBS:-2}" \
  | { grep -Ev '^(\[[0-9]+/[0-9]+\] |ninja: no work to do)' || true; }
bench/prepare-corpus.sh "$build" misspellings
data="$build/bench-data"
list="$data/misspellings.tsv"
words="${1:-1000}"
"$build/bin/ranking_bench" --words "$list" "$words" >"$data/ranking-words.txt"
# The peers in pipe mode, each with its own suggestion order (aspell's default "normal" mode).
aspell -a --lang=en_US <"$data/ranking-words.txt" >"$data/ranking-aspell.txt"
hunspell -a -d en_US <"$data/ranking-words.txt" >"$data/ranking-hunspell.txt"
"$build/bin/ranking_bench" "$list" "$words" "$data/ranking-aspell.txt" "$data/ranking-hunspell.txt"
