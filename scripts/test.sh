#!/usr/bin/env bash
# Command two: build and run the whole test suite, then build the fuzz targets with clang and
# run each over its seed inputs, then the browser build's tests, then the suite again built with
# AddressSanitizer and UndefinedBehaviorSanitizer (leak checking on).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh"

run_suite() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

echo "== Tests"
run_suite "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_WERROR=ON

echo "== The fuzz targets, built with clang and run over their seed inputs"
# The fuzz build is the only one with clang: building it here keeps it building. -runs=0 runs
# each seed once and stops; finding new inputs is left to the runs the README shows.
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -DKORVANE_FUZZ=ON \
  -DBUILD_TESTING=OFF -DKORVANE_WERROR=ON >/dev/null
fuzzers=(bmp_reader stream_reader object_stream world_reader sound_reader)
cmake --build "$root/build/fuzz" -j"$jobs" --target "${fuzzers[@]/%/_fuzz}"
for name in "${fuzzers[@]}"; do
  # A target's seeds are named by its first word: tests/data/bmp-corpus for bmp_reader_fuzz.
  if ! report=$("$root/build/fuzz/fuzz/${name}_fuzz" -runs=0 -rss_limit_mb=2048 -timeout=20 \
                "$root/tests/data/${name%%_*}-corpus" 2>&1); then
    echo "$report" >&2
    echo "${name}_fuzz failed on its seed inputs" >&2
    exit 1
  fi
done

echo "== The browser build, tested in headless Chromium"
"$root/scripts/test-web.sh" "$root/build/test"

echo "== Tests with AddressSanitizer + UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
run_suite "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_BENCH=OFF \
  -DKORVANE_WERROR=ON
echo "All tests passed."
