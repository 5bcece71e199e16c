#!/usr/bin/env bash
# Builds Ruvello and runs every test. Extra arguments go to ctest
# (for example: scripts/test.sh -L storage).
# RUVELLO_WERROR=1 builds with warnings as errors; RUVELLO_CI=1 builds as CI
# does (units merged in batches, no debug information); BUILD_DIR picks the
# build folder. CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL set the
# parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build}
werror=OFF
[[ "${RUVELLO_WERROR:-0}" == 1 ]] && werror=ON
ci=OFF
[[ "${RUVELLO_CI:-0}" == 1 ]] && ci=ON
cmake -S . -B "$build" -G Ninja -DRUVELLO_WERROR=$werror -DRUVELLO_CI=$ci >/dev/null
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
