#!/usr/bin/env bash
# Builds and runs the word parser benchmark over the King James Bible (Debian's bible-kjv):
# words per second of the string parser, the in-memory memo and the QTextEdit adapter at
# 100,000 and 1,000,000 words. Extra arguments go to the benchmark (e.g. --benchmark_filter=QTextEdit).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${WREN_BENCH_BUILD:-$root/build-bench}"

"$root/scripts/deps.sh" "$root/scripts/packages.txt" "$root/scripts/bench-packages.txt"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWREN_BENCH=ON \
  -DWREN_TESTS=OFF -DWREN_SANITIZE=OFF >/dev/null
ninja -C "$build" parser_bench

# The text: every verse from Genesis to Revelation, one per line, without its reference.
"$root/bench/prepare-corpus.sh" "$build" kjv
text="$build/bench-data/kjv.txt"

QT_QPA_PLATFORM=offscreen "$build/bin/parser_bench" "$text" "$@"
