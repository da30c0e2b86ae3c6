#!/usr/bin/env bash
# wren --convert-to without a display: every readable file converted and the exit status 0;
# any file that is no document (or missing) makes it 1, a format Wren cannot write 2. The input
# files are never changed.
# Usage: wren_convert_to.sh WREN
set -euo pipefail
wren="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

fail() { echo "FAIL: $*" >&2; exit 1; }

printf '# Title\n\nSome **bold** words.\n' > "$work/notes.md"
printf '{\\rtf1\\ansi {\\b Dear} reader\\par}' > "$work/letter.txt"   # RTF named .txt
printf 'Plain words\n' > "$work/README"
printf '%%PDF-1.4\n%%\xe2\xe3\xcf\xd3\n\x01\x02' > "$work/paper.pdf"
cp "$work/paper.pdf" "$work/paper.before"

# run EXPECTED_STATUS ARGS...: runs wren, checks its exit status.
run() {
  local expected="$1"; shift
  local status=0
  "$wren" "$@" > "$work/out.log" 2> "$work/err.log" || status=$?
  [ "$status" = "$expected" ] ||
    fail "wren $* exited $status, expected $expected: $(cat "$work/out.log" "$work/err.log")"
}

# Three documents to RTF in another folder.
run 0 --convert-to rtf --outdir "$work/out" "$work/notes.md" "$work/letter.txt" "$work/README"
for name in notes letter README; do
  head -c 5 "$work/out/$name.rtf" | grep -q '^{\\rtf' || fail "$name.rtf is not RTF"
done
grep -q 'bold' "$work/out/notes.rtf" || fail "notes.rtf lost its words"
grep -q 'Dear' "$work/out/letter.rtf" || fail "letter.rtf lost its words"

# Into the current folder, each text format; the format's names in any case.
(cd "$work/out" && run 0 --convert-to MD "$work/letter.txt")
grep -q '\*\*Dear\*\*' "$work/out/letter.md" || fail "letter.md: $(cat "$work/out/letter.md")"
run 0 --convert-to txt --outdir "$work/out" "$work/notes.md"
grep -q '^Some bold words' "$work/out/notes.txt" || fail "notes.txt: $(cat "$work/out/notes.txt")"
grep -q 'loses' "$work/err.log" || fail "what plain text loses is not said: $(cat "$work/err.log")"
run 0 --convert-to html --outdir "$work/out" "$work/README"
grep -q 'Plain words' "$work/out/README.html" || fail "README.html lost its words"

# One file that is no document among good ones: the others are converted, the status is 1,
# the message names what it is, and it is left as it was.
run 1 --convert-to rtf --outdir "$work/mixed" "$work/notes.md" "$work/paper.pdf"
[ -f "$work/mixed/notes.rtf" ] || fail "the good file was not converted"
[ ! -e "$work/mixed/paper.rtf" ] || fail "a file was written for the PDF"
grep -q 'paper.pdf is a PDF document' "$work/err.log" || fail "no refusal: $(cat "$work/err.log")"
cmp -s "$work/paper.pdf" "$work/paper.before" || fail "the PDF was changed"
run 1 --convert-to rtf --outdir "$work/mixed" "$work/missing.md"

# A file is never written over itself.
run 1 --convert-to md --outdir "$work" "$work/notes.md"

# Requests that cannot be met.
run 2 --convert-to pdfx "$work/notes.md"
run 2 --convert-to rtf
echo "PASS"
