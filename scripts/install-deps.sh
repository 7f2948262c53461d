#!/usr/bin/env bash
# Installs the Debian packages Korvane builds and runs with, when any is missing.
# Runs apt-get as root, or through sudo for other users.
set -euo pipefail

packages=(
  build-essential cmake pkg-config   # compiler and build
  libsdl2-dev                        # the game window, input and message boxes
  libfreetype-dev libfontconfig-dev  # text rasterising and font lookup
  fonts-liberation                   # metric-compatible Times New Roman / Arial with Cyrillic
  fonts-noto-mono                    # a regular-only family: the font-synthesis test
  libpng-dev                         # screenshots of the headless host
  libstb-dev                         # stb_vorbis: the Ogg Vorbis reader of the sounds and music
  libvorbis-dev                      # Ogg Vorbis encoding of the synthesized music loop
  libgtest-dev libbenchmark-dev      # tests and benchmarks
  libsdl2-gfx-dev                    # the peer rotator of the rotation benchmark
  xvfb xauth libx11-dev              # the real-window smoke test under a virtual X server
  libgl1-mesa-dri                    # OpenGL in software: SDL's renderer on a deep-colour display
  xdotool                            # playing the real window by script (xvfb-play-check.sh)
  desktop-file-utils                 # desktop-file-validate: the installed menu entry's test
  emscripten nodejs dpkg-dev         # the browser build (dpkg-dev unpacks Debian's sources)
  chromium                           # the browser tests, headless
  clang libclang-rt-14-dev           # the fuzz targets (libFuzzer and its sanitizers)
)
# npm comes with some Node.js packages and apart from Debian's.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
