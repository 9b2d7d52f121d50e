#!/usr/bin/env bash
# Conversation layout: layoutWorkspace over 100, 1,000 and 10,000 turns (time per layout and
# per streamed update while a reply runs, by a reported height and by a replaced item), beside
# the whole workspace laid out again for each update.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../web"
node bench/layout.bench.mjs
