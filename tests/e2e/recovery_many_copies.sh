#!/usr/bin/env bash
# A recovery folder of 1,500 copies under the common limit of 1,024 open files: Wren starts and
# offers the newest copies (once one lock per copy was held and start-up crashed), Later keeps
# them all. The bound on the time is generous (sanitizers, a shared machine): it catches a hang
# or a crash, not slowness; bench/ measures speed.
#   recovery_many_copies.sh path/to/wren
set -euo pipefail
wren="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
copies=1500
folder="$work/state/wren/recovery"
mkdir -p "$folder"
chmod 700 "$folder"
for i in $(seq 1 $copies); do
  id=$(printf '%d-%016x' $((1000 + i)) "$i")
  printf '{"name":"%s/doc%d.rtf","time":"2026-01-01T00:%02d:%02d.000Z"}\n' \
    "$work" "$i" $((i / 60 % 60)) $((i % 60)) > "$folder/$id.header"
  printf '{\\rtf1 copy %d}' "$i" > "$folder/$id.rtf"
done

export E2E_LIB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lib.sh"
inner=$(cat <<'INNER'
set -euo pipefail
source "$E2E_LIB"
wren="$1"; work="$2"
isolate_user_folders "$work"
export HOME="$work"
ulimit -n 1024
start=$(date +%s%N)
"$wren" > "$work/wren.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
offer=$(wait_window '^Recover Documents$' 300) || { cat "$work/wren.log" >&2; exit 1; }
echo "offered after $(( ($(date +%s%N) - start) / 1000000 )) ms"
xdotool windowfocus --sync "$offer"
sleep 0.3
xdotool key Escape # Later
wait_window '^Wren - untitled' > /dev/null
kill -0 $pid || { echo "wren ended" >&2; exit 1; }
kill $pid
INNER
)
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "$inner" e2e "$wren" "$work"
left=$(ls "$work/state/wren/recovery" | grep -c '\.rtf$')
[ "$left" -eq $copies ] || { echo "recovery copies: $left of $copies left after Later" >&2; exit 1; }
echo "recovery with many copies: ok"
