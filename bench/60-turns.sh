#!/usr/bin/env bash
# A 20,000-token reply streamed through the reply life cycle into a store: paints per frame,
# main-thread time and the delay from the last delta to the stored turn.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../web"
node bench/turns.bench.mjs
