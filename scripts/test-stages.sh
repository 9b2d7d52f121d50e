#!/usr/bin/env bash
# Runs make's test stages in order, stops at the first that fails, and ends with the time each took.
set -uo pipefail
status=0
timings=()
for stage in "$@"; do
  start=$(date +%s)
  make --no-print-directory "$stage"
  status=$?
  timings+=("$(printf '%-14s %5d s%s' "$stage" $(( $(date +%s) - start )) "$([ $status -ne 0 ] && echo '  FAILED')")")
  [ $status -ne 0 ] && break
done
echo
echo "== time of each stage"
printf '%s\n' "${timings[@]}"
exit $status
