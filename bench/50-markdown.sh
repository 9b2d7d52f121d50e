#!/usr/bin/env bash
# Streaming Markdown: frame cost and blocks re-rendered per delta of a
# 20,000-token reply in headless chromium.
set -euo pipefail
cd "$(dirname "$0")/../web"
exec ./node_modules/.bin/jiti bench/markdown/run.ts
