#!/usr/bin/env bash
# Frame intervals while a 20,000-token reply streams into the workspace in the desktop shell's own
# window under a virtual display, each beside a bare WebKitGTK window streaming the same text, in this run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
for program in "$top/build/shell/tests/veyra-one-for-tests" "$top/build/shell/tests/veyra_shell_bench"; do
  [ -x "$program" ] || { echo "build the shell first (make shell)"; exit 1; }
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cd "$top/web"
NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory XDG_DATA_HOME="$home/data" \
  sh ../shell/tests/with-keyring.sh xvfb-run -a -s "-screen 0 1600x1200x24" \
  ./node_modules/.bin/jiti bench/workspaceStream/window.ts
