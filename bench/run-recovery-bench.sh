#!/usr/bin/env bash
# Recovery copies on the King James Bible, about 790,000 words with mixed formatting, written as
# RTF by LibreOffice: what a copy costs the interface thread.   bench/run-recovery-bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
runs="${1:-5}"
build=build-bench
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
scripts/deps.sh scripts/packages.txt scripts/bench-packages.txt
cmake -S . -B "$build" -G Ninja -DWREN_BENCH=ON -DWREN_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target recovery_bench -- -j"${BENCH_BUILD_JOBS:-2}" \
  | { grep -Ev '^(\[[0-9]+/[0-9]+\] |ninja: no work to do)' || true; }
data="$PWD/$build/rtf-bench"
mkdir -p "$data"
export HOME="$data/home"  # LibreOffice's own profile
[ -s "$data/kjv.txt" ] || bible -l10000 'gen1:1-rev22:21' >"$data/kjv.txt"
name=kjv-790000
if [ ! -s "$data/$name.rtf" ]; then
  python3 bench/rtf/make_kjv_html.py "$data/kjv.txt" 790000 "$data/$name.html" >/dev/null
  # A fresh LibreOffice profile can make the first start end early (exit 81): try again.
  for _ in 1 2 3; do
    soffice --headless --infilter="HTML (StarWriter)" --convert-to rtf --outdir "$data" \
      "$data/$name.html" >/dev/null 2>&1 || true
    [ -s "$data/$name.rtf" ] && break
  done
  [ -s "$data/$name.rtf" ] || { echo "LibreOffice did not convert $name.html" >&2; exit 1; }
fi
"$build/bin/recovery_bench" -n "$runs" "$data/$name.rtf"
