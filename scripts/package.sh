#!/usr/bin/env bash
# Builds the Debian package wren_<version>_<arch>.deb in the project folder: an optimised build
# (the one run.sh makes, in build-release/) packed by CPack, its dependencies found by
# dpkg-shlibdeps. Install it with: sudo apt-get install ./wren_*.deb
# The Maintainer field comes from WREN_PACKAGE_MAINTAINER when it is set.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
build="$root/build-release"
maintainer=()
[ -n "${WREN_PACKAGE_MAINTAINER:-}" ] && maintainer=(-DWREN_PACKAGE_MAINTAINER="$WREN_PACKAGE_MAINTAINER")
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWREN_TESTS=OFF "${maintainer[@]}" >/dev/null
cmake --build "$build"
(cd "$build" && cpack -G DEB -B "$build/package" >/dev/null)
deb=$(ls -t "$build"/package/wren_*.deb | head -n 1)
cp "$deb" "$root/"
echo "$root/$(basename "$deb")"
