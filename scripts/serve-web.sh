#!/usr/bin/env bash
# Serves the browser build (build/web/, made by scripts/build-web.sh) on 127.0.0.1 for a person
# to open: the game at /index.html, the autopilot at /autopilot.html?seed=N. Ctrl+C stops it.
# usage: scripts/serve-web.sh [PORT]   (default 8000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$root/build/web/korvane.wasm" ] || {
  echo "serve-web.sh: build the pages first: scripts/build-web.sh" >&2; exit 1; }
exec node "$root/web/serve.mjs" "$root/build/web" "${1:-8000}"
