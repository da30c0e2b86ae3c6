#!/usr/bin/env bash
# Checks that LibreOffice reads the DOCX and ODT Wren writes as it reads its own: each document
# of the DOCX and ODT corpus (tests/data/office/libreoffice/, written by LibreOffice) is read and
# saved in the same format by Wren, LibreOffice converts Wren's file to text, and that text must
# equal LibreOffice's text of the original, list numbers, labels and table cells included.
#   tests/interop/check-office-libreoffice.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build="${1:-build}"
tests/interop/deps.sh
cmake --build "$build" --target office_interop_write >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
corpus=tests/data/office/libreoffice
"$build/tests/office_interop_write" "$work/wren" "$corpus"/*.docx "$corpus"/*.odt
export HOME="$work/home" # a profile of its own, so a running LibreOffice does not interfere
mkdir -p "$work/docxtxt" "$work/odttxt"
# A fresh profile can make LibreOffice's first start end early (exit 81): files left unconverted
# are tried again.
convert_all() { # FILTER OUTDIR FILE...
  local filter="$1" outdir="$2" ext="${1%%:*}" f todo
  shift 2
  for _ in 1 2 3; do
    todo=()
    for f in "$@"; do [ -s "$outdir/$(basename "${f%.*}").$ext" ] || todo+=("$f"); done
    [ ${#todo[@]} -eq 0 ] && return 0
    soffice --headless --convert-to "$filter" --outdir "$outdir" "${todo[@]}" >/dev/null 2>&1 || true
  done
}
convert_all "txt:Text (encoded):UTF8" "$work/docxtxt" "$work"/wren/*.docx
convert_all "txt:Text (encoded):UTF8" "$work/odttxt" "$work"/wren/*.odt

plain() { sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' "$1" 2>/dev/null; }
failed=0
differ=()
for original in "$corpus"/*.docx "$corpus"/*.odt; do
  file="$(basename "$original")"
  name="${file%.*}" ext="${file##*.}"
  if diff <(plain "$original.txt") <(plain "$work/${ext}txt/$name.txt") >"$work/$file.diff"; then
    echo "lo    $file: same"
  else
    echo "lo    $file: DIFFERS (< original, > Wren's save)"; sed 's/^/        /' "$work/$file.diff"
    differ+=("$file"); failed=1
  fi
done
[ ${#differ[@]} -eq 0 ] || echo "LibreOffice reads Wren's save differently: ${differ[*]}"
exit $failed
