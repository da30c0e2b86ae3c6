#!/usr/bin/env bash
# Prepares the benchmarks' corpora in BUILD/bench-data (kept there, never committed), each file
# once: written under a temporary name, then renamed.
#   bench/prepare-corpus.sh BUILD CORPUS...
# CORPUS is one of
#   kjv           the King James Bible from Debian's bible-kjv, one verse a line, without its
#                 reference: about 790,000 words of real English (kjv.txt)
#   kjv5          five copies of it in one file (kjv5.txt)
#   misspellings  the "misspelling->correction" pairs of the npm package
#                 @cspell/dict-en-common-misspellings, one "misspelling<TAB>correction" a line
#                 (misspellings.tsv)
# The packages come from scripts/bench-packages.txt (the calling script installs them).
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD CORPUS..." >&2; exit 2; }
data="$1/bench-data"
shift
mkdir -p "$data"

kjv() {
  [ -s "$data/kjv.txt" ] && return
  bible -f Gen1:1-Rev22:21 </dev/null | sed -e 's/^[^ ]* //' >"$data/kjv.txt.tmp"
  mv "$data/kjv.txt.tmp" "$data/kjv.txt"
}

kjv5() {
  [ -s "$data/kjv5.txt" ] && return
  kjv
  for _ in 1 2 3 4 5; do cat "$data/kjv.txt"; done >"$data/kjv5.txt.tmp"
  mv "$data/kjv5.txt.tmp" "$data/kjv5.txt"
}

misspellings() {
  [ -s "$data/misspellings.tsv" ] && return
  command -v npm >/dev/null || { echo "npm is needed for the misspellings list" >&2; exit 1; }
  rm -rf "$data/npm" && mkdir -p "$data/npm"
  (cd "$data/npm" && npm pack @cspell/dict-en-common-misspellings --silent \
     --cache "$PWD/cache" >/dev/null && tar xzf ./*.tgz)
  sed -n 's/^ *"\([^"]*\)->\([^"]*\)",\{0,1\}$/\1\t\2/p' "$data/npm/package/dict/dict-en.json" \
    >"$data/misspellings.tsv.tmp"
  mv "$data/misspellings.tsv.tmp" "$data/misspellings.tsv"
}

for corpus in "$@"; do
  case "$corpus" in
    kjv | kjv5 | misspellings) "$corpus" ;;
    *) echo "$0: unknown corpus $corpus" >&2; exit 2 ;;
  esac
done
