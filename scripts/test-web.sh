#!/usr/bin/env bash
# The browser build and its tests: builds build/web/ (scripts/build-web.sh), then runs
# web/tests in Debian's Chromium, headless and offline, against the native autopilot of the
# native build given (default build/web-native, built here as needed). Fails, and says why,
# when emscripten, Node.js or Chromium is missing.
# usage: scripts/test-web.sh [NATIVE_BUILD]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
for tool in emcc node npm chromium; do
  command -v "$tool" >/dev/null || {
    echo "test-web.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
export KORVANE_NATIVE_BUILD=$(realpath -m "${1:-$root/build/web-native}")
# Warnings are errors here, as in the native test build.
"$root/scripts/build-web.sh" -DKORVANE_WERROR=ON
cmake --build "$KORVANE_NATIVE_BUILD" --target korvane_assets korvane_autopilot -j"$jobs" >/dev/null
export KORVANE_WEB_SITE=$root/build/web KORVANE_WEB_TEST_OUT=$root/build/web-test
cd "$root/web/tests"
node --test pages.test.mjs
