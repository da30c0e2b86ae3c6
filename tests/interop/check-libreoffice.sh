#!/usr/bin/env bash
# Checks that LibreOffice reads the RTF Wren writes: a sample with every attribute and each file
# of the RTF corpus are written by Wren, converted by LibreOffice to text and to HTML, and the
# text must match Wren's (list bullets and numbers aside); the HTML must show the formatting.
# Then each document LibreOffice wrote (tests/data/rtf/libreoffice/, all three flavours) is read
# and saved by Wren, and LibreOffice's text of Wren's file must equal its text of the original,
# list numbers and labels included.
#   tests/interop/check-libreoffice.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build="${1:-build}"
tests/interop/deps.sh
cmake --build "$build" --target rtf_interop_write >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/tests/rtf_interop_write" "$work/wren" tests/data/rtf/*.rtf
corpus=tests/data/rtf/libreoffice
"$build/tests/rtf_interop_write" "$work/lo" "$corpus"/*.rtf
export HOME="$work/home"  # a profile of its own, so a running LibreOffice does not interfere
mkdir -p "$work/txt" "$work/html" "$work/lotxt"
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
convert_all "txt:Text (encoded):UTF8" "$work/txt" "$work"/wren/*.rtf
convert_all html "$work/html" "$work"/wren/*.rtf
convert_all "txt:Text (encoded):UTF8" "$work/lotxt" "$work"/lo/*.rtf
# LibreOffice's own text of each original of the RTF corpus, beside its text of Wren's save.
mkdir -p "$work/origtxt"
convert_all "txt:Text (encoded):UTF8" "$work/origtxt" tests/data/rtf/*.rtf

normalise() {  # drop BOM, CRs, list bullets and numbers (1. 1.2.1. 01) a.) at line starts, blank lines
  sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' \
    -e 's/^[[:space:]]*\(•\|[0-9]\+\(\.[0-9]\+\)*[.)]\|[a-z][.)]\|[ivx]\+[.)]\)[[:space:]]\+//' "$1" |
    grep -v '^[[:space:]]*$' || true
}
failed=0
for rtf in "$work"/wren/*.rtf; do
  name="$(basename "$rtf" .rtf)"
  if diff <(normalise "$work/wren/$name.txt") <(normalise "$work/txt/$name.txt") >"$work/$name.diff"; then
    echo "text  $name: same"
  elif [ -s "$work/origtxt/$name.txt" ] &&
       diff -q <(normalise "$work/origtxt/$name.txt") <(normalise "$work/txt/$name.txt") >/dev/null; then
    # LibreOffice shows Wren's save as it shows the original (text boxes it leaves out of its
    # text, page numbers it counts itself): Wren wrote what the original said.
    echo "text  $name: as LibreOffice shows the original"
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

# LibreOffice's text of Wren's save against its text of the document it wrote itself.
plain() { sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' "$1" 2>/dev/null; }
differ=()
for original in "$corpus"/*.rtf; do
  name="$(basename "$original" .rtf)"
  if diff <(plain "$corpus/$name.txt") <(plain "$work/lotxt/$name.txt") >"$work/$name.lo.diff"; then
    echo "lo    $name: same"
  else
    echo "lo    $name: DIFFERS (< original, > Wren's save)"; sed 's/^/        /' "$work/$name.lo.diff"
    differ+=("$name"); failed=1
  fi
done
# The RTF corpus the way other programs write it: LibreOffice's text of Wren's save against its
# text of the original.
for original in tests/data/rtf/*.rtf; do
  name="$(basename "$original" .rtf)"
  [ -s "$work/origtxt/$name.txt" ] || continue
  if diff <(normalise "$work/origtxt/$name.txt") <(normalise "$work/txt/$name.txt") >"$work/$name.orig.diff"; then
    echo "orig  $name: same"
  else
    echo "orig  $name: DIFFERS (< original, > Wren's save)"; sed 's/^/        /' "$work/$name.orig.diff"
  fi
done
[ ${#differ[@]} -eq 0 ] || echo "LibreOffice reads Wren's save differently: ${differ[*]}"
exit $failed
