#!/usr/bin/env bash
# The engine from its source tree inside another project: tests/package/outside takes the tree
# with add_subdirectory, then with FetchContent, and builds hello_window on Vorn2d::vorn2d.
# Nothing else of Korvane is defined or built (no game, pictures' program, tools, tests or
# benchmarks), and the program runs on the headless host.
# usage: subdirectory_build.sh FOLDER SOURCE_FOLDER CXX
set -u
folder=$1 source=$2 cxx=$3
fail() { echo "$*" >&2; exit 1; }
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder" || exit 1

for by in subdirectory fetchcontent; do
  build=build-$by
  cmake -G "Unix Makefiles" -S "$source/tests/package/outside" -B "$build" -DVORN2D_SOURCE="$source" \
    -DVORN2D_BY=$by -DCMAKE_CXX_COMPILER="$cxx" >"configure-$by.log" 2>&1 ||
    fail "configuring ($by) failed: $(cat "configure-$by.log")"
  cmake --build "$build" -j8 >"build-$by.log" 2>&1 || fail "building ($by) failed: $(cat "build-$by.log")"

  # The targets the build knows: the engine's layers and hello_window, none of Korvane's others.
  cmake --build "$build" --target help >"targets-$by.txt" 2>&1 || fail "no target list ($by)"
  grep -q "^\.\.\. hello_window$" "targets-$by.txt" || fail "no hello_window target ($by)"
  grep -q "^\.\.\. korvane_engine$" "targets-$by.txt" || fail "no engine layer target ($by)"
  for other in korvane korvane_assets korvane_app korvane_autopilot korvane_demo layer_check \
               engine_tests app_tests ddraw_bench map_shots; do
    ! grep -q "^\.\.\. $other$" "targets-$by.txt" || fail "the outside build ($by) defines $other"
  done
  (cd "$build" && ctest -N) >"tests-$by.txt" 2>&1
  grep -q "^Total Tests: 0$" "tests-$by.txt" || fail "the outside build ($by) has tests: $(cat "tests-$by.txt")"
  # The one program built is hello_window.
  built=$(find "$build" -path '*/CMakeFiles' -prune -o -type f -perm -u+x -print | sort)
  [ "$built" = "$build/hello_window" ] || fail "programs built ($by) besides hello_window: $built"

  (cd "$build" && KORVANE_HOST=headless SDL_VIDEODRIVER=dummy ./hello_window --frames 10) ||
    fail "hello_window ($by) ended with status $?"
done
echo "add_subdirectory and FetchContent: hello_window alone built and run"
