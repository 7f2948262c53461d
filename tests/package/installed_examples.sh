#!/usr/bin/env bash
# The engine as another game gets it: `cmake --install` of the engine's component into a scratch
# prefix (libraries, headers, Vorn2dConfig.cmake, vorn2d.pc, nothing of the game), examples/
# configured and built against it as a project of its own, each example run on the headless
# host for 60 frames, the PNG headless_screenshot writes checked pixel by pixel, and
# hello_window built once more with nothing but pkg-config's flags.
# usage: installed_examples.sh FOLDER BUILD_FOLDER SOURCE_FOLDER PNG_CHECK BUILD_TYPE CXX [FLAGS]
set -u
folder=$1 build=$2 source=$3 check=$4 type=$5 cxx=$6 flags=${7:-}
fail() { echo "$*" >&2; exit 1; }
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder" || exit 1
prefix=$folder/prefix

cmake --install "$build" --prefix "$prefix" --component vorn2d >install.log 2>&1 ||
  fail "cmake --install failed: $(cat install.log)"
for file in include/vorn2d/engine/Vorn2dEngine.h include/vorn2d/engine/Vorn2dApp.h \
            include/vorn2d/platform/host/HeadlessHost.h lib/libkorvane_engine.a \
            lib/libkorvane_host.a lib/cmake/Vorn2d/Vorn2dConfig.cmake \
            lib/cmake/Vorn2d/Vorn2dConfigVersion.cmake lib/cmake/Vorn2d/Vorn2dTargets.cmake \
            lib/pkgconfig/vorn2d.pc; do
  [ -f "$prefix/$file" ] || fail "no $file in the prefix"
done
for internal in platform/ddraw/DDrawInternal.h platform/host/SdlHost.h; do
  [ ! -e "$prefix/include/vorn2d/$internal" ] || fail "$internal is internal, yet installed"
done
[ ! -e "$prefix/bin" ] && [ ! -e "$prefix/share" ] || fail "the engine's component installed the game"

# A project of its own: nothing of the source tree but the examples' folder.
cmake -S "$source/examples" -B examples -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE="$type" \
  -DCMAKE_CXX_COMPILER="$cxx" >configure.log 2>&1 || fail "configuring examples/ failed: $(cat configure.log)"
grep -q "Vorn2d_DIR:PATH=$prefix/lib/cmake/Vorn2d" examples/CMakeCache.txt ||
  fail "examples/ did not take the installed package"
cmake --build examples -j4 >build.log 2>&1 || fail "building examples/ failed: $(cat build.log)"

export KORVANE_HOST=headless SDL_VIDEODRIVER=dummy
for example in hello_window sprite_move_rotate collision headless_screenshot; do
  mkdir "run-$example"
  (cd "run-$example" && exec "$folder/examples/$example" --frames 60 >out.txt 2>err.txt)
  status=$?
  [ $status -eq 0 ] || fail "$example ended with status $status: $(cat "run-$example/err.txt")"
  [ ! -s "run-$example/err.txt" ] || fail "$example wrote to standard error: $(cat "run-$example/err.txt")"
done
grep -q "^frame [0-9]*: hit, the masks overlap" run-collision/out.txt ||
  fail "collision saw no hit: $(cat run-collision/out.txt)"
grep -qx "frame 60 written to headless_screenshot.png" run-headless_screenshot/out.txt ||
  fail "headless_screenshot said: $(cat run-headless_screenshot/out.txt)"
# Dark blue behind; the probe (yellow) arrived at 400, 200 and left its start; the planet green.
"$check" run-headless_screenshot/headless_screenshot.png 640 360 \
  5,350,002040 96,216,002040 416,216,ffff00 528,168,008000 ||
  fail "headless_screenshot.png is not the frame it should be"

# pkg-config alone: the flags of vorn2d.pc build and link hello_window.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
# shellcheck disable=SC2046,SC2086
"$cxx" -std=c++20 $flags "$source/examples/hello_window.cpp" -o hello_window_pc \
  $(pkg-config --static --cflags --libs vorn2d) >pkg-config.log 2>&1 ||
  fail "hello_window with pkg-config's flags did not build: $(cat pkg-config.log)"
./hello_window_pc --frames 10 || fail "hello_window built with pkg-config ended with status $?"
echo "installed package: examples built and run"
