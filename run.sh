#!/usr/bin/env bash
# Builds Wren (installing what is missing) and starts it, with an optional document path.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/deps.sh"
build="$root/build-release"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWREN_TESTS=OFF &&
       cmake --build "$build"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: the build failed" >&2
  exit 1
fi
rm -f "$log"
trap - EXIT
# The document path goes to Wren exactly as given: the window's caption shows it that way.
exec "$build/bin/wren" "$@"
