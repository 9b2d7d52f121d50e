#!/usr/bin/env bash
# Runs every benchmark script in this folder in name order and prints its figures.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
status=0
for script in "$here"/[0-9]*.sh; do
  [ -e "$script" ] || continue
  echo "== $(basename "$script" .sh)"
  bash "$script" || { echo "(failed: $(basename "$script"))"; status=1; }
done
exit $status
