#!/usr/bin/env bash
# Command one: install what is missing, build, and start the program in a window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build/release" -j"$(nproc)"
mkdir -p "$root/run"
# The game reads its pictures and sounds from the folder it runs in; make them there.
"$root/build/release/assets/korvane_assets" "$root/run" >/dev/null
"$root/build/release/assets/korvane_assets" --sounds "$root/run" >/dev/null
cd "$root/run"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${KORVANE_HOST:-}" ]; then
  echo "No display found: starting the program under a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a "$root/build/release/app/korvane"
fi
exec "$root/build/release/app/korvane"
