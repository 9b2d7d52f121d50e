#!/usr/bin/env bash
# Shell figures: embedded-file lookup and decode speed, cold start to first paint, resident memory
# beside a bare WebKitGTK window's in the same run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bench="$top/build/shell/tests/veyra_shell_bench"
[ -x "$bench" ] || { echo "build the shell first (make shell)"; exit 1; }

"$bench" assets

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"

xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
  bench=$1
  "$bench" paint >/dev/null  # the first run fills the disk cache; cold start means a new process
  times=()
  for run in 1 2 3 4 5 6 7; do
    start=$(date +%s%6N)
    painted=$("$bench" paint | tail -1)
    times+=($(( (painted - start) / 1000 )))
  done
  sorted=($(printf "%s\n" "${times[@]}" | sort -n))
  echo "cold start, exec to first paint: median ${sorted[3]} ms over 7 runs (${times[*]} ms)"
  shell=$("$bench" memory | tail -2)
  bare=$("$bench" bare-memory | tail -2)
  echo "$shell"
  echo "$bare"
  # PSS with the web processes, the last figure of each line.
  shell_pss=$(echo "$shell" | tail -1 | grep -o "[0-9]* MiB PSS" | grep -o "[0-9]*")
  bare_pss=$(echo "$bare" | tail -1 | grep -o "[0-9]* MiB PSS" | grep -o "[0-9]*")
  verdict="not met"
  [ "$shell_pss" -le $((bare_pss + 80)) ] && verdict="met"
  echo "memory goal: shell $shell_pss MiB PSS <= bare window $bare_pss + 80 MiB: $verdict ($((shell_pss - bare_pss)) MiB over the bare window)"
' _ "$bench"
