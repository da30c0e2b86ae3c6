#!/usr/bin/env bash
# Work per keystroke in a 1,000,000-word document: the whole window's, and the word count's own.
#   bench/run-typing-bench.sh [WORDS] [KEYS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=build-bench
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
cmake -S . -B "$build" -G Ninja -DWREN_BENCH=ON -DWREN_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target typing_bench -- -j"${BENCH_BUILD_JOBS:-2}" \
  | { grep -Ev '^(\[[0-9]+/[0-9]+\] |ninja: no work to do)' || true; }
# The settings file of the bench's window goes to a folder of its own.
export XDG_CONFIG_HOME="$PWD/$build/typing-bench-config"
"$build/bin/typing_bench" "${1:-1000000}" "${2:-200}"
