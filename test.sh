#!/usr/bin/env bash
# Builds Wren with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/deps.sh
build=build
cmake -S . -B "$build" -G Ninja -DWREN_SANITIZE=ON -DWREN_TESTS=ON >/dev/null
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
