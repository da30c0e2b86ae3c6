#!/usr/bin/env bash
# Builds every libFuzzer target (clang, in build-fuzz) and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [NAME_FILTER]
# Targets are those that fuzz/<x>/CMakeLists.txt declare with wren_fuzz_target(); their seeds
# come from fuzz/<x>/corpus/, the growing corpus lives in build-fuzz/corpus/<target>/ and any
# crashing input in build-fuzz/artifacts/<target>/. Exits non-zero when a target failed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-60}"
filter="${2:-}"
build=build-fuzz
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"

scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DWREN_FUZZ=ON -DWREN_TESTS=OFF \
  -DWREN_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz -- -j"${FUZZ_BUILD_JOBS:-2}"

failed=()
summary=()
while IFS='|' read -r name exe seeds; do
  [ -n "$name" ] || continue
  [ -z "$filter" ] || [[ "$name" == *"$filter"* ]] || continue
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  log="$build/logs/$name.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  echo "== $name: $seconds s" >&2
  status=0
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "${dirs[@]}" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  if [ "$status" -ne 0 ]; then
    failed+=("$name")
    summary+=("$name: FAILED (exit $status) after ${runs:-?} inputs, see $log and $artifacts/")
    grep -E 'ERROR|SUMMARY|==[0-9]+==' "$log" | head -5 >&2 || true
  else
    summary+=("$name: ${runs:-?} inputs, $cov, corpus $(ls "$corpus" | wc -l) files, no findings")
  fi
done <"$build/fuzz-targets.txt"

printf '%s\n' "${summary[@]}"
[ ${#failed[@]} -eq 0 ]
