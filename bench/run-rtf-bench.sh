#!/usr/bin/env bash
# RTF load and save: Wren's codecs against LibreOffice's headless conversion of the same files.
# The documents are the King James Bible with mixed formatting, about 100,000 and 1,000,000 words,
# written as RTF by LibreOffice itself.   bench/run-rtf-bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
runs="${1:-3}"
build=build-bench
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
scripts/deps.sh scripts/packages.txt scripts/bench-packages.txt
cmake -S . -B "$build" -G Ninja -DWREN_BENCH=ON -DWREN_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
# Build errors are shown; ninja's progress lines are not.
cmake --build "$build" --target rtf_bench -- -j"${BENCH_BUILD_JOBS:-2}" \
  | { grep -Ev '^(\[[0-9]+/[0-9]+\] |ninja: no work to do)' || true; }
data="$PWD/$build/rtf-bench"
mkdir -p "$data"
export HOME="$data/home"  # LibreOffice's own profile
[ -s "$data/kjv.txt" ] || bible -l10000 'gen1:1-rev22:21' >"$data/kjv.txt"
for words in 100000 1000000; do
  name="kjv-$words"
  if [ ! -s "$data/$name.rtf" ]; then
    python3 bench/rtf/make_kjv_html.py "$data/kjv.txt" "$words" "$data/$name.html" >/dev/null
    # A fresh LibreOffice profile can make the first start end early (exit 81): try again.
    for _ in 1 2 3; do
      soffice --headless --infilter="HTML (StarWriter)" --convert-to rtf --outdir "$data" \
        "$data/$name.html" >/dev/null 2>&1 || true
      [ -s "$data/$name.rtf" ] && break
    done
    [ -s "$data/$name.rtf" ] || { echo "LibreOffice did not convert $name.html" >&2; exit 1; }
  fi
done
files=("$data/kjv-100000.rtf" "$data/kjv-1000000.rtf")

echo "== Wren (best of $runs; load = reading into the document, layout = laying all of it out)"
"$build/bin/rtf_bench" -n "$runs" "${files[@]}" | tee "$data/wren.txt"

# LibreOffice: seconds for one conversion, best of $runs; an empty document gives its start-up.
best() {  # best wall time of a command, in seconds
  local b=""
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s.%N); "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }; t1=$(date +%s.%N)
    b=$(echo "$t1 $t0 ${b:-999999}" | awk '{d=$1-$2; print (d<$3)?d:$3}')
  done
  echo "$b"
}
printf '{\\rtf1 x\\par}' >"$data/empty.rtf"
out="$data/lo-out"
mkdir -p "$out"
echo "== LibreOffice (best of $runs, seconds; start-up = converting an empty file)"
printf '%-22s %12s %12s %12s\n' file "rtf->txt" "rtf->rtf" "start-up"
startup=$(best soffice --headless --convert-to txt --outdir "$out" "$data/empty.rtf")
: >"$data/lo.txt"
for f in "${files[@]}"; do
  load=$(best soffice --headless --convert-to txt --outdir "$out" "$f")
  both=$(best soffice --headless --convert-to rtf --outdir "$out" "$f")
  printf '%-22s %12.2f %12.2f %12.2f\n' "$(basename "$f")" "$load" "$both" "$startup"
  echo "$(basename "$f") $load $startup" >>"$data/lo.txt"
done
echo "LibreOffice's load ~ rtf->txt minus start-up; its save ~ rtf->rtf minus rtf->txt."

# The goal: Wren's load with layout at least 3 times faster than LibreOffice's conversion.
echo "== Wren's load + layout against LibreOffice's rtf->txt conversion (goal: 3 times faster)"
printf '%-22s %14s %14s %10s %22s\n' file "Wren ms" "LibreOffice ms" "times" "times without start-up"
awk 'NR == FNR { lo[$1] = $2 * 1000; up[$1] = $3 * 1000; next }
     ($1 in lo) { wren = $4 + $6
                  printf "%-22s %14.1f %14.1f %10.1f %22.1f\n", $1, wren, lo[$1], lo[$1] / wren,
                         (lo[$1] - up[$1]) / wren }' "$data/lo.txt" "$data/wren.txt"
