#!/usr/bin/env bash
# Installs the build into a fresh temporary prefix and checks the layout: programs in bin/,
# dictionaries and help files in share/wren/, desktop entry, icon and AppStream metainfo where
# desktops look for them. The entry and the metainfo are validated when the tools are present.
# Usage: install_into_prefix.sh CMAKE BUILD_DIR
set -euo pipefail
cmake="$1"
build="$2"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

for f in bin/wren bin/wrenspell; do
  [ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done
for f in share/wren/english.dct share/wren/british.dct share/wren/wren.hlp \
         share/wren/spellchecker.hlp \
         share/applications/org.wren.Wren.desktop \
         share/icons/hicolor/scalable/apps/org.wren.Wren.svg \
         share/metainfo/org.wren.Wren.metainfo.xml \
         share/man/man1/wren.1.gz share/man/man1/wrenspell.1.gz share/doc/wren/copyright; do
  [ -s "$prefix/$f" ] || fail "$f is missing or empty"
done
# Build-time tools stay in the build.
[ ! -e "$prefix/bin/dctbuild" ] || fail "dctbuild is installed"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.wren.Wren.desktop" \
    || fail "desktop-file-validate rejects the desktop entry"
else
  echo "desktop-file-validate not found: desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.wren.Wren.metainfo.xml" >/dev/null \
    || fail "appstreamcli rejects the metainfo"
else
  echo "appstreamcli not found: metainfo not validated"
fi
echo "PASS"
