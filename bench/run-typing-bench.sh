#!/usr/bin/env bash
# Work per keystroke in a 1,000,000-word document: the whole window's, and the word count's own.
#   bench/run-typing-bench.sh [WORDS] [KEYS]
# Checking as you type in the King James Bible as RTF (open, background marking, keystroke to
# paint with the marks on and off):
#   bench/run-typing-bench.sh --marks [KEYS] [LIMIT]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=build-bench
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
marks=false
if [ "${1:-}" = "--marks" ]; then marks=true; shift; fi
target=typing_bench
$marks && target=marks_bench
cmake -S . -B "$build" -G Ninja -DWREN_BENCH=ON -DWREN_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target "$target" -- -j"${BENCH_BUILD_JOBS:-2}" \
  | { grep -Ev '^(\[[0-9]+/[0-9]+\] |ninja: no work to do)' || true; }
# The settings file of the bench's window goes to a folder of its own.
export XDG_CONFIG_HOME="$PWD/$build/typing-bench-config"
# ... and its recovery copies too: a killed run's copy would be offered in a dialog next time.
export XDG_STATE_HOME="$PWD/$build/typing-bench-state"
rm -rf "$XDG_STATE_HOME"
if $marks; then
  dpkg -s bible-kjv >/dev/null 2>&1 || { apt-get update -qq && apt-get install -y -qq bible-kjv >/dev/null; }
  bench/prepare-corpus.sh "$build" kjv
  "$build/bin/marks_bench" "$build/bench-data/kjv.txt" "$build/bench-data/kjv.rtf" "${1:-400}" "${2:-300}"
else
  "$build/bin/typing_bench" "${1:-1000000}" "${2:-200}"
fi
