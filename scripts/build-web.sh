#!/usr/bin/env bash
# Builds the browser version into build/web/: the game (index.html) and the autopilot
# (autopilot.html), compiled to WebAssembly by Debian's emscripten from the same sources, with
# the pictures drawn by the native korvane_assets and preloaded with the fonts.
# KORVANE_NATIVE_BUILD names a native build folder to take korvane_assets from (default
# build/web-native, built here as needed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
command -v emcmake >/dev/null || {
  echo "build-web.sh: emscripten is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
# Emscripten's JavaScript tools need Debian's node-acorn, which a Node.js from elsewhere than
# Debian does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
"$root/scripts/install-web-deps.sh"
deps=${KORVANE_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/korvane/web-deps}/prefix

native=$(realpath -m "${KORVANE_NATIVE_BUILD:-$root/build/web-native}")
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DKORVANE_BENCH=OFF >/dev/null
fi
cmake --build "$native" --target korvane_assets -j"$jobs" >/dev/null

mkdir -p "$root/build/web-cmake"
log=$root/build/web-cmake/configure.log
emcmake cmake -S "$root/web" -B "$root/build/web-cmake" -DCMAKE_BUILD_TYPE=Release \
  -DKORVANE_WEB_DEPS="$deps" -DKORVANE_NATIVE_ASSETS="$native/assets/korvane_assets" \
  -DKORVANE_WEB_SITE="$root/build/web" "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
cmake --build "$root/build/web-cmake" -j"$jobs"
echo "The pages are in $root/build/web (scripts/serve-web.sh serves them)."
