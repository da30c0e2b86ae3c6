#!/usr/bin/env bash
# Rebuilds the corpus of RTF documents written by LibreOffice (tests/data/rtf/libreoffice/) from
# the Flat ODT sources beside it. Each source name.fodt becomes, as LibreOffice writes them:
#   name.rtf           its direct RTF export
#   name.reexport.rtf  that RTF opened and exported again
#   name.docx.rtf      the source exported to DOCX, which is opened and exported as RTF
# and for each of the three LibreOffice's own text export (name.txt, name.reexport.txt,
# name.docx.txt; UTF-8). Into tests/data/office/libreoffice/ go the source's direct DOCX and ODT
# exports (name.docx, name.odt) with LibreOffice's text export of each (name.docx.txt,
# name.odt.txt). Sources may embed the pictures of the sources folder: "@photo.jpg@" is
# replaced by that file in base64. The results are committed, so the tests need no LibreOffice.
#   tests/interop/make-libreoffice-corpus.sh [NAME...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
tests/interop/deps.sh
corpus="$PWD/tests/data/rtf/libreoffice"
office="$PWD/tests/data/office/libreoffice"
sources="$corpus/sources"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" # a profile of its own, so a running LibreOffice does not interfere
mkdir -p "$HOME" "$work/src" "$work/docx" "$work/rtf" "$work/reexport" "$work/txt" "$work/odt" \
  "$work/docxtxt" "$work/odttxt" "$office"

# soffice writes OUTDIR/<basename>.<ext> for each file. It starts slowly, so each step converts
# all files at once; a fresh profile can make the first start fail (exit 81), so files left
# unconverted are tried again.
convert_all() { # FILTER OUTDIR FILE...
  local filter="$1" outdir="$2" ext="${1%%:*}" f todo
  shift 2
  for _ in 1 2 3; do
    todo=()
    for f in "$@"; do [ -s "$outdir/$(basename "${f%.*}").$ext" ] || todo+=("$f"); done
    [ ${#todo[@]} -eq 0 ] && return 0
    soffice --headless --convert-to "$filter" --outdir "$outdir" "${todo[@]}" >/dev/null 2>&1 || true
  done
  echo "LibreOffice did not convert all of: $* (to $filter)" >&2
  exit 1
}

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$sources"/*.fodt; do names+=("$(basename "$f" .fodt)"); done
fi
src=() reexport=() docx=() all=()
for name in "${names[@]}"; do
  # The source with the pictures it names embedded.
  python3 -c '
import base64, pathlib, re, sys
src, dst = map(pathlib.Path, sys.argv[1:])
embed = lambda m: base64.b64encode((src.parent / m.group(1)).read_bytes()).decode()
dst.write_text(re.sub(r"@([\w.-]+)@", embed, src.read_text(encoding="utf-8")), encoding="utf-8")
' "$sources/$name.fodt" "$work/src/$name.fodt"
  src+=("$work/src/$name.fodt")
  reexport+=("$work/reexport/$name.reexport.rtf")
  docx+=("$work/docx/$name.docx.docx")
  all+=("$corpus/$name.rtf" "$corpus/$name.reexport.rtf" "$corpus/$name.docx.rtf")
done
convert_all rtf "$work/rtf" "${src[@]}"
convert_all "docx:MS Word 2007 XML" "$work/docx" "${src[@]}"
for name in "${names[@]}"; do
  cp "$work/rtf/$name.rtf" "$corpus/$name.rtf"
  cp "$work/rtf/$name.rtf" "$work/reexport/$name.reexport.rtf"
  mv "$work/docx/$name.docx" "$work/docx/$name.docx.docx"
done
convert_all rtf "$work/rtf" "${reexport[@]}" "${docx[@]}"
for name in "${names[@]}"; do
  cp "$work/rtf/$name.reexport.rtf" "$work/rtf/$name.docx.rtf" "$corpus/"
done
convert_all 'txt:Text (encoded):UTF8' "$work/txt" "${all[@]}"
for f in "${all[@]}"; do
  cp "$work/txt/$(basename "$f" .rtf).txt" "$corpus/"
done

# The DOCX and ODT corpus: the source's own exports and their text.
convert_all "odt:writer8" "$work/odt" "${src[@]}"
offdocx=() offodt=()
for name in "${names[@]}"; do
  cp "$work/docx/$name.docx.docx" "$office/$name.docx"
  cp "$work/odt/$name.odt" "$office/$name.odt"
  offdocx+=("$office/$name.docx")
  offodt+=("$office/$name.odt")
done
convert_all 'txt:Text (encoded):UTF8' "$work/docxtxt" "${offdocx[@]}"
convert_all 'txt:Text (encoded):UTF8' "$work/odttxt" "${offodt[@]}"
for name in "${names[@]}"; do
  cp "$work/docxtxt/$name.txt" "$office/$name.docx.txt"
  cp "$work/odttxt/$name.txt" "$office/$name.odt.txt"
done
cd "$corpus"
for name in "${names[@]}"; do echo "$name: $(du -ch "$name".*rtf | tail -1 | cut -f1)"; done
