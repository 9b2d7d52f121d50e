#!/usr/bin/env bash
# Board snapshot save and load times (median of several runs) and snapshot size
# for 1,000 and 10,000 items, through the on-device store in headless chromium.
set -euo pipefail
cd "$(dirname "$0")/../web"
exec ./node_modules/.bin/jiti bench/store/run.ts
