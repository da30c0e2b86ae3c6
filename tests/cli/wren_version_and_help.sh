#!/usr/bin/env bash
# Runs wren --version and wren --help without a display: each must exit 0 and print what it
# promises.
# Usage: wren_version_and_help.sh WREN VERSION
set -euo pipefail
wren="$1"
version="$2"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Without a display: no window is needed to answer.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

out=$("$wren" --version) || fail "wren --version exited with status $?"
[ "$out" = "Wren $version" ] || fail "wren --version printed '$out', expected 'Wren $version'"

out=$("$wren" --help) || fail "wren --help exited with status $?"
for expected in "Usage:" "--help" "--version" "--convert-to" "--outdir" "document"; do
  grep -qF -- "$expected" <<<"$out" || fail "wren --help does not mention '$expected': $out"
done
echo "PASS"
