#!/usr/bin/env bash
# Command two: build and run the whole test suite, then the browser build's tests, then the
# suite again built with AddressSanitizer and UndefinedBehaviorSanitizer (leak checking on).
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

echo "== The browser build, tested in headless Chromium"
"$root/scripts/test-web.sh" "$root/build/test"

echo "== Tests with AddressSanitizer + UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
run_suite "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_BENCH=OFF \
  -DKORVANE_WERROR=ON
echo "All tests passed."
