#!/usr/bin/env bash
# The rich text control on files that are one long line: open, scroll step, keystroke.
#   bench/run-longline-bench.sh [MEGABYTES...]   (default 1 10 50)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=build-bench
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
cmake -S . -B "$build" -G Ninja -DWREN_BENCH=ON -DWREN_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target longline_bench -- -j"${BENCH_BUILD_JOBS:-2}" \
  | { grep -Ev '^(\[[0-9]+/[0-9]+\] |ninja: no work to do)' || true; }
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 10 50)
echo "== one unbreakable word"
"$build/bin/longline_bench" "${sizes[@]}"
echo "== words and spaces, no line break"
"$build/bin/longline_bench" -words "${sizes[@]}"
