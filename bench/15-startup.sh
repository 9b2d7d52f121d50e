#!/usr/bin/env bash
# Start-up: the program's exec to an interactive composer, beside a bare WebKitGTK window's exec to
# first paint, both measured in this run on the same display.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bench="$top/build/shell/tests/veyra_shell_bench"
[ -x "$bench" ] || { echo "build the shell first (make shell)"; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"

xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
  bench=$1
  # Median of seven cold starts (a new process each), after one that fills the disk cache.
  measure() {
    "$bench" "$1" >/dev/null
    times=()
    for run in 1 2 3 4 5 6 7; do
      start=$(date +%s%6N)
      done_at=$("$bench" "$1" | tail -1)
      times+=($(( (done_at - start) / 1000 )))
    done
    sorted=($(printf "%s\n" "${times[@]}" | sort -n))
    echo "${sorted[3]} ${times[*]}"
  }
  read -r bare bare_runs <<<"$(measure bare)"
  read -r composer composer_runs <<<"$(measure composer)"
  echo "bare WebKitGTK window, exec to first paint: median $bare ms ($bare_runs ms)"
  over=$(( composer - bare ))
  echo "shell, exec to interactive composer: median $composer ms ($composer_runs ms), $over ms over the bare window"
  verdict="not met"
  [ "$over" -le 300 ] && verdict="met"
  echo "start-up goal: at most 300 ms over the bare window: $verdict"
' _ "$bench"
