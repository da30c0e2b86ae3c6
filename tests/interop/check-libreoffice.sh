#!/usr/bin/env bash
# Checks that LibreOffice reads the RTF Wren writes: a sample with every attribute and each file
# of the RTF corpus are written by Wren, converted by LibreOffice to text and to HTML, and the
# text must match Wren's (list bullets and numbers aside); the HTML must show the formatting.
#   tests/interop/check-libreoffice.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build="${1:-build}"
command -v soffice >/dev/null || { echo "LibreOffice (libreoffice-writer-nogui) is needed" >&2; exit 2; }
cmake --build "$build" --target rtf_interop_write >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/tests/rtf_interop_write" "$work/wren" tests/data/rtf/*.rtf
export HOME="$work/home"  # a profile of its own, so a running LibreOffice does not interfere
mkdir -p "$work/txt" "$work/html"
soffice --headless --convert-to "txt:Text (encoded):UTF8" --outdir "$work/txt" "$work"/wren/*.rtf >/dev/null 2>&1
soffice --headless --convert-to html --outdir "$work/html" "$work"/wren/*.rtf >/dev/null 2>&1

normalise() {  # drop BOM, CRs, list bullets and numbers at line starts, blank lines
  sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' -e 's/^[[:space:]]*\(•\|[0-9]\+\.\|[a-z]\.\|[ivx]\+\.\)[[:space:]]\+//' "$1" |
    grep -v '^[[:space:]]*$' || true
}
failed=0
for rtf in "$work"/wren/*.rtf; do
  name="$(basename "$rtf" .rtf)"
  if diff <(normalise "$work/wren/$name.txt") <(normalise "$work/txt/$name.txt") >"$work/$name.diff"; then
    echo "text  $name: same"
  else
    echo "text  $name: DIFFERS"; cat "$work/$name.diff"; failed=1
  fi
done
html="$work/html/sample.html"
for probe in '<b>|font-weight: bold' '<i>|font-style: italic' '<u>' '<strike>|<s>|line-through' \
  'color="#ff0000"|color: #ff0000' 'background: #ffff00' 'Liberation Mono' 'align="center"|text-align: center' \
  'align="right"|text-align: right' 'align="justify"|text-align: justify' '<ul>|<li' '<img'; do
  if grep -qiE "$probe" "$html"; then echo "html  sample: has $probe"; else echo "html  sample: MISSING $probe"; failed=1; fi
done
exit $failed
