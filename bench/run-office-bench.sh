#!/usr/bin/env bash
# DOCX and ODT load and save: Wren's codecs against LibreOffice's headless conversion of the same
# files. The document is the whole King James Bible (some 790,000 words) with mixed formatting,
# written as DOCX and ODT by LibreOffice itself.   bench/run-office-bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
runs="${1:-3}"
build=build-bench
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
scripts/deps.sh scripts/packages.txt scripts/bench-packages.txt
cmake -S . -B "$build" -G Ninja -DWREN_BENCH=ON -DWREN_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target office_bench -- -j"${BENCH_BUILD_JOBS:-2}" \
  | { grep -Ev '^(\[[0-9]+/[0-9]+\] |ninja: no work to do)' || true; }
data="$PWD/$build/office-bench"
mkdir -p "$data"
export HOME="$data/home" # LibreOffice's own profile
[ -s "$data/kjv.txt" ] || bible -l10000 'gen1:1-rev22:21' >"$data/kjv.txt"
name=kjv
[ -s "$data/$name.html" ] || python3 bench/rtf/make_kjv_html.py "$data/kjv.txt" 1000000 "$data/$name.html" >/dev/null
for ext in docx odt; do
  # A fresh LibreOffice profile can make the first start end early (exit 81): try again.
  for _ in 1 2 3; do
    [ -s "$data/$name.$ext" ] && break
    soffice --headless --infilter="HTML (StarWriter)" --convert-to "$ext" --outdir "$data" \
      "$data/$name.html" >/dev/null 2>&1 || true
  done
  [ -s "$data/$name.$ext" ] || { echo "LibreOffice did not convert $name.html to $ext" >&2; exit 1; }
done
files=("$data/$name.docx" "$data/$name.odt")

echo "== Wren (best of $runs; load = reading into the document, layout = laying all of it out)"
"$build/bin/office_bench" -n "$runs" "${files[@]}" | tee "$data/wren.txt"

best() { # best wall time of a command, in seconds
  local b=""
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s.%N); "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }; t1=$(date +%s.%N)
    b=$(echo "$t1 $t0 ${b:-999999}" | awk '{d=$1-$2; print (d<$3)?d:$3}')
  done
  echo "$b"
}
out="$data/lo-out"
mkdir -p "$out"
echo "== LibreOffice (best of $runs, seconds)"
printf '%-22s %12s %12s\n' file "load (->txt)" "load+save"
: >"$data/lo.txt"
for f in "${files[@]}"; do
  ext="${f##*.}"
  load=$(best soffice --headless --convert-to txt --outdir "$out" "$f")
  both=$(best soffice --headless --convert-to "$ext" --outdir "$out" "$f")
  printf '%-22s %12.2f %12.2f\n' "$(basename "$f")" "$load" "$both"
  echo "$(basename "$f") $load $both" >>"$data/lo.txt"
done

# The goal: Wren's load with layout, and its save, at least 5 times faster than LibreOffice's
# conversions (its save: load+save minus load).
echo "== Wren against LibreOffice (goal: 5 times faster, loading and saving)"
printf '%-14s %12s %12s %8s %12s %12s %8s\n' file "Wren load" "LO load" times "Wren save" "LO save" times
awk 'NR == FNR { lo[$1] = $2 * 1000; both[$1] = $3 * 1000; next }
     ($1 in lo) { load = $4 + $6; save = $5; losave = both[$1] - lo[$1]
                  printf "%-14s %12.1f %12.1f %8.1f %12.1f %12.1f %8.1f\n", $1, load, lo[$1],
                         lo[$1] / load, save, losave, losave / save }' "$data/lo.txt" "$data/wren.txt"
