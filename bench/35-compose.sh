#!/usr/bin/env bash
# Request composition: de-identification of a 24,000-token request with 20 participants,
# and composing the context of a 5,000-turn conversation (time per request).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../web"
node bench/compose.bench.mjs
