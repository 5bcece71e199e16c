#!/usr/bin/env bash
# Builds Ruvello and its tests in Debug under AddressSanitizer and
# UndefinedBehaviorSanitizer, without the hardening flags (-DRUVELLO_SANITIZE=ON),
# in build-asan/, and runs every test there. A sanitizer's report ends the
# test program at once, and so does a check of Qt's headers that fails (a
# slot called on an object whose destructor has run): its tests fail.
# Leaks are not looked for: the tests leave windows and objects they made, and
# a program that ends with its databases open keeps them on purpose
# (ASAN_OPTIONS=detect_leaks=1 looks for them all the same).
# Extra arguments go to ctest (scripts/sanitize.sh -L sanitize). BUILD_DIR,
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL as for scripts/test.sh;
# ASAN_OPTIONS and UBSAN_OPTIONS, when set, replace the defaults below.
# Not part of CI: the instrumented build and run take long.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build-asan}
cmake -S . -B "$build" -G Ninja -DRUVELLO_SANITIZE=ON >/dev/null
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:detect_stack_use_after_return=1:check_initialization_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
