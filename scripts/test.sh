#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs all tests.
#   scripts/test.sh             normal build in build/
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/,
#                               then a bounded libFuzzer run in build-fuzz/ when clang is present
set -euo pipefail
cd "$(dirname "$0")/.."

"scripts/install-deps.sh"

build_dir=build
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
  extra=(-DCHARACLOCK_SANITIZE=ON -DCHARACLOCK_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

jobs=$(nproc)
cmake -S . -B "$build_dir" -G Ninja -DCHARACLOCK_WERROR=ON "${extra[@]}"
cmake --build "$build_dir" -j "$jobs"

# The fuzz programs run for a few seconds each; they need clang and its libFuzzer.
if [ "${1:-}" = "--sanitize" ] && command -v clang++ >/dev/null 2>&1; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCHARACLOCK_FUZZ=ON -DCHARACLOCK_TESTS=OFF -DCHARACLOCK_BENCH=OFF -DCHARACLOCK_FUZZ_SECONDS=10
  cmake --build build-fuzz -j "$jobs" --target fuzz_run
fi

ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure --no-tests=error
