#!/usr/bin/env bash
# Events per second of the web interface's reply event parser over a 10 MB stream.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../web"
node bench/replyParser.bench.mjs
