#!/usr/bin/env bash
# The browser build's libraries: SDL2 and FreeType compiled with Debian's emscripten from
# Debian's own source packages (the versions the native build links), once per machine, into
# a cache outside the clone; then the browser tests' npm packages from the committed lock file.
# Emscripten's "ports" would download at build time, which this does not need.
# usage: scripts/install-web-deps.sh   (prints nothing more when all is there)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${KORVANE_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/korvane/web-deps}
prefix=$cache/prefix
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

command -v emcmake >/dev/null || { echo "emscripten is missing: run scripts/install-deps.sh" >&2; exit 1; }
# Emscripten's JavaScript tools need Debian's node-acorn, which a Node.js from elsewhere than
# Debian does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# deb-src lines for the machine's own Debian sources (those of its release), written once
# beside them. One-line entries and deb822 stanzas are both read; other vendors' are left out.
add_deb_src() {
  local codename list=/etc/apt/sources.list.d/korvane-deb-src.sources
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || { echo "cannot tell the Debian release from /etc/os-release" >&2; exit 1; }
  local derived
  derived=$(
    shopt -s nullglob
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      # deb [options] URI suite components  ->  one deb822 stanza per line
      awk -v rel="$codename" '
        $1 == "deb" {
          i = 2; opts = ""
          if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
          uri = $i; suite = $(i + 1)
          if (suite != rel && index(suite, rel "-") != 1) next
          comps = ""; for (j = i + 2; j <= NF && $j !~ /^#/; j++) comps = comps " " $j
          signed = ""
          if (match(opts, /signed-by=[^] ]+/)) signed = substr(opts, RSTART + 10, RLENGTH - 10)
          printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:%s\n", uri, suite, comps
          if (signed != "") printf "Signed-By: %s\n", signed
          printf "\n"
        }' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [ "$f" = "$list" ] && continue
      # Stanzas of type deb for this release, with their type changed; comments dropped.
      awk -v rel="$codename" '
        function flush() {
          if (isdeb && enabled && ours) printf "%s\n", body
          body = ""; isdeb = 0; enabled = 1; ours = 0
        }
        BEGIN { enabled = 1 }
        /^[ \t]*$/ { flush(); next }
        /^#/ { next }
        $1 == "Types:" { for (k = 2; k <= NF; k++) if ($k == "deb") isdeb = 1; body = body "Types: deb-src\n"; next }
        {
          body = body $0 "\n"
          if ($1 == "Enabled:" && tolower($2) == "no") enabled = 0
          if ($1 == "Suites:") for (k = 2; k <= NF; k++) if ($k == rel || index($k, rel "-") == 1) ours = 1
        }
        END { flush() }' "$f"
    done
  )
  [ -n "$derived" ] || { echo "no Debian $codename entries in the apt sources to derive deb-src from" >&2; exit 1; }
  echo "Adding deb-src entries for the machine's Debian sources: $list"
  printf '%s\n' "# Written by Korvane's scripts/install-web-deps.sh: the source packages of the" \
    "# machine's own Debian sources, for building SDL2 and FreeType for the browser." \
    "" "$derived" | as_root tee "$list" >/dev/null
  as_root apt-get update
}

# Whether the source lists name source package $1 at exactly version $2. apt-cache takes no
# "name=version" here (it answers nothing for it), so every version it lists is compared; its
# output is read whole before it is searched, so no early exit of a reader cuts it off under
# pipefail.
source_listed() {
  local listing
  listing=$(apt-cache showsrc --only-source "$1" 2>/dev/null) || return 1
  awk -v want="$2" '$1 == "Version:" && $2 == want { found = 1 } END { exit !found }' \
    <<<"$listing"
}

# The source package behind an installed -dev package, at the installed version.
fetch_source() {
  local dev=$1 name version dir
  name=$(dpkg-query -W -f '${source:Package}' "$dev")
  version=$(dpkg-query -W -f '${source:Version}' "$dev")
  dir=$cache/src/$name-$version
  if [ ! -f "$dir/.unpacked" ]; then
    if ! source_listed "$name" "$version"; then
      if [ -f /etc/apt/sources.list.d/korvane-deb-src.sources ]; then
        as_root apt-get update >&2  # the source lists may be older than the package
      else
        add_deb_src >&2
      fi
      source_listed "$name" "$version" || {
        echo "Debian's sources do not have $name $version, the version of the installed $dev" \
             "(upgrade it: apt-get install --only-upgrade $dev)" >&2
        exit 1
      }
    fi
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source --only-source "$name=$version" >&2)
    touch "$dir/.unpacked"
  fi
  # The unpacked tree is the one folder beside the downloaded files.
  find "$dir" -mindepth 1 -maxdepth 1 -type d -print -quit
}

build_sdl2() {
  # The stamp names the options too, so a cache built without audio is built again.
  local stamp=$prefix/.sdl2-audio-$(dpkg-query -W -f '${source:Version}' libsdl2-dev)
  [ -f "$stamp" ] && return
  local src build=$cache/build/sdl2
  src=$(fetch_source libsdl2-dev)
  echo "Building SDL2 for the browser from $src"
  rm -rf "$build"
  # Video, events, timers and audio (Web Audio) are used; SDL picks its emscripten drivers
  # itself. Without threads its audio callback runs on the page's own thread.
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_AUDIO=ON -DSDL_THREADS=OFF >/dev/null
  emmake cmake --build "$build" -j"$jobs" >/dev/null
  cmake --install "$build" >/dev/null
  touch "$stamp"
}

build_freetype() {
  local stamp=$prefix/.freetype-$(dpkg-query -W -f '${source:Version}' libfreetype-dev)
  [ -f "$stamp" ] && return
  local src build=$cache/build/freetype
  src=$(fetch_source libfreetype-dev)
  echo "Building FreeType for the browser from $src"
  rm -rf "$build"
  # The same sources and options header as the native library; the font files are plain
  # TrueType, so no compressed fonts, PNG glyphs or HarfBuzz are needed.
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >/dev/null
  emmake cmake --build "$build" -j"$jobs" >/dev/null
  cmake --install "$build" >/dev/null
  touch "$stamp"
}

mkdir -p "$cache" "$prefix"
build_sdl2
build_freetype

# puppeteer-core, exactly as locked; again only when the lock file changed.
modules=$root/web/tests/node_modules
if ! cmp -s "$root/web/tests/package-lock.json" "$modules/.package-lock.json.installed"; then
  echo "Installing the browser tests' npm packages (npm ci)"
  (cd "$root/web/tests" && npm ci --no-audit --no-fund >/dev/null)
  cp "$root/web/tests/package-lock.json" "$modules/.package-lock.json.installed"
fi
