#!/usr/bin/env bash
# Builds Wren (installing what is missing) and starts it, with an optional document path.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/deps.sh"
build="$root/build-release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWREN_TESTS=OFF >/dev/null
cmake --build "$build" >/dev/null
doc=()
[ $# -gt 0 ] && doc=("$(realpath -m "$1")")
exec "$build/bin/wren" "${doc[@]}"
