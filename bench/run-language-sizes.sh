#!/usr/bin/env bash
# Sizes and compile times of the bundled main dictionaries beside aspell's and Hunspell's
# dictionaries of the same language (bench-only packages, installed here), and the compiler's
# time on growing slices of the largest list, to show it grows with the words.
#   bench/run-language-sizes.sh [BUILD]   (BUILD: a build folder holding bin/*.dct; build-bench
#                                          by default, made without sanitizers)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build-bench}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"

peers="aspell aspell-en aspell-de aspell-fr aspell-es aspell-it aspell-nl aspell-pt-pt aspell-pt-br
  aspell-sv aspell-da aspell-no aspell-ca hunspell-en-us hunspell-en-gb hunspell-de-de hunspell-fr
  hunspell-es hunspell-it hunspell-nl hunspell-pt-pt hunspell-pt-br hunspell-sv hunspell-da
  hunspell-no hunspell-ca"
missing=$(for p in $peers; do dpkg -s "$p" >/dev/null 2>&1 || echo "$p"; done)
if [ -n "$missing" ]; then
  ${SUDO:-$( [ "$(id -u)" -eq 0 ] || echo sudo )} env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y $missing >/dev/null
fi

if [ ! -x "$build/tools/dctbuild/dctbuild" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWREN_TESTS=OFF \
    -DWREN_SANITIZE=OFF >/dev/null
  cmake --build "$build" --target dictionaries -- -j"${BENCH_BUILD_JOBS:-2}" >/dev/null
fi
dctbuild="$build/tools/dctbuild/dctbuild"
aspell_dir=$(aspell config dict-dir)

size() { if [ -e "$1" ]; then stat -L -c %s "$1"; else echo 0; fi; }
kb() { echo $(( ($1 + 512) / 1024 )); }
# An aspell language's size: the .rws files its .multi (or .alias) file adds, followed through
# other .multi files.
aspell_size() {
  local name="$1" t=0 f
  case "$name" in
    *.rws) size "$aspell_dir/$name"; return ;;
    *.multi | *.alias) ;;
    *) if [ -e "$aspell_dir/$name.multi" ]; then name="$name.multi"; else name="$name.alias"; fi ;;
  esac
  [ -e "$aspell_dir/$name" ] || { echo 0; return; }
  while read -r word f; do
    [ "$word" = add ] && t=$((t + $(aspell_size "$f")))
  done < "$aspell_dir/$name"
  echo $t
}
hunspell_size() { echo $(( $(size "/usr/share/hunspell/$1.dic") + $(size "/usr/share/hunspell/$1.aff") )); }

printf "%-15s %9s %11s %11s %12s\n" dictionary "dct KB" "aspell KB" "hunspell KB" "compile cpu s"
while IFS='|' read -r dct source aspell hunspell; do
  [ -e "$source" ] || continue
  extra=()
  case "$dct" in english.dct | british.dct) ;; *) extra=(--skip . --case-pairs) ;; esac
  # Processor time, which a machine shared with other work does not stretch.
  /usr/bin/time -f "%U %S" -o /tmp/wren-size-bench.time \
    "$dctbuild" --title x "${extra[@]}" "$source" /tmp/wren-size-bench.dct 2>/dev/null
  read -r user system < /tmp/wren-size-bench.time
  seconds=$(echo "$user + $system" | bc)
  printf "%-15s %9s %11s %11s %12.2f\n" "$dct" "$(kb "$(size "$build/bin/$dct")")" \
    "$(kb "$(aspell_size "$aspell")")" "$(kb "$(hunspell_size "$hunspell")")" "$seconds"
done < <(grep -v '^#' bench/language-lists.txt)

# Linear in the words: the largest list cut to a quarter, a half and the whole.
list=/usr/share/dict/bokmaal
total=$(wc -l < "$list")
echo
printf "%-12s %9s %10s %10s\n" "bokmaal" words "cpu s" "max RSS KB"
for part in 4 2 1; do
  head -n $((total / part)) "$list" > /tmp/wren-size-bench.words
  /usr/bin/time -f "%U %M" -o /tmp/wren-size-bench.time \
    "$dctbuild" --title x /tmp/wren-size-bench.words /tmp/wren-size-bench.dct 2>/dev/null
  read -r seconds rss < /tmp/wren-size-bench.time
  printf "%-12s %9s %10s %10s\n" "1/$part" $((total / part)) "$seconds" "$rss"
done
rm -f /tmp/wren-size-bench.dct /tmp/wren-size-bench.words /tmp/wren-size-bench.time
