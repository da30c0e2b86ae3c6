#!/usr/bin/env bash
# Starts Wren under a virtual X server with an optional document and writes a PNG picture of its
# main window.
#   scripts/screenshot.sh [-b build-dir] output.png [document]
# The build folder defaults to build-release (what ./run.sh builds); the program must be built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-release"
if [ "${1:-}" = "-b" ]; then build="$(realpath "$2")"; shift 2; fi
[ $# -ge 1 ] || { echo "usage: $0 [-b build-dir] output.png [document]" >&2; exit 2; }
out="$(realpath -m "$1")"
mkdir -p "$(dirname "$out")"
doc=()
[ $# -ge 2 ] && doc=("$(realpath -m "$2")")
wren="$build/bin/wren"
[ -x "$wren" ] || { echo "$wren not found: build first (./run.sh builds build-release)" >&2; exit 1; }
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/deps.sh" >&2; exit 1; }
done

# Everything below runs inside the virtual display. The settings file goes to a scratch folder,
# so the picture shows the designed look and the user's own settings are left alone.
inner=$(cat <<'INNER'
set -euo pipefail
wren="$1"; out="$2"; shift 2
export XDG_CONFIG_HOME="$(mktemp -d)"
"$wren" "$@" &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$XDG_CONFIG_HOME"' EXIT
win=""
for _ in $(seq 1 100); do
  win=$(xdotool search --onlyvisible --name '^Wren - ' 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "the Wren window did not appear" >&2; exit 1; }
sleep 1 # let it finish painting
import -window "$win" "$out"
INNER
)
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "$inner" screenshot "$wren" "$out" "${doc[@]}"
echo "$out"
