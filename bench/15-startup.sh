#!/usr/bin/env bash
# Start-up: the program's exec to an interactive composer, beside a bare WebKitGTK window's exec to
# first paint, both measured in this run on the same display, each split where its time goes.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bench="$top/build/shell/tests/veyra_shell_bench"
[ -x "$bench" ] || { echo "build the shell first (make shell)"; exit 1; }

# Both windows share one virtual display: the script runs itself again under it.
if [ -z "${VEYRA_STARTUP_DISPLAY:-}" ]; then
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" VEYRA_STARTUP_DISPLAY=1 \
    xvfb-run -a -s "-screen 0 1600x1200x24" bash "$0"
  exit
fi

# Seven cold starts (a new process each), after one that fills the disk cache. Each run prints the
# moments it was ready, its page started, its scripts had run and it first painted. Prints the
# medians of the total, of exec to page start, of page start to scripts run and to first paint, and
# of first paint to ready, each of its own seven figures (so they need not add up to the total's
# median), then the seven totals.
measure() {
  "$bench" "$1" >/dev/null
  local rows="" ready origin scripts painted start column medians=""
  for run in 1 2 3 4 5 6 7; do
    start=$(date +%s%6N)
    read -r ready origin scripts painted < <("$bench" "$1" | tail -1)
    rows+="$(( (ready - start) / 1000 )) $(( (origin - start) / 1000 )) $(( (scripts - origin) / 1000 ))"
    rows+=" $(( (painted - origin) / 1000 )) $(( (ready - painted) / 1000 ))"$'\n'
  done
  for column in 1 2 3 4 5; do
    medians+="$(printf "%s" "$rows" | cut -d" " -f"$column" | sort -n | sed -n 4p) "
  done
  echo "$medians$(printf "%s" "$rows" | cut -d" " -f1 | tr "\n" " ")"
}

phases() {
  echo "  exec to page start $2 ms, page start to first paint $4 ms (its scripts had run $3 ms after the page started), first paint to $1 $5 ms"
}

read -r bare b_start b_scripts b_paint b_ready bare_runs <<<"$(measure bare)"
read -r composer c_start c_scripts c_paint c_ready composer_runs <<<"$(measure composer)"
echo "bare WebKitGTK window, exec to first paint: median $bare ms ($bare_runs ms)"
phases "two frames later" "$b_start" "$b_scripts" "$b_paint" "$b_ready"
over=$(( composer - bare ))
echo "shell, exec to interactive composer: median $composer ms ($composer_runs ms), $over ms over the bare window"
phases "an interactive composer two frames later" "$c_start" "$c_scripts" "$c_paint" "$c_ready"
verdict="not met"
[ "$over" -le 300 ] && verdict="met"
echo "start-up goal: at most 300 ms over the bare window: $verdict"
