#!/usr/bin/env bash
# Builds Ruvello and runs every test. Extra arguments go to ctest
# (for example: scripts/test.sh -L storage).
# RUVELLO_WERROR=1 builds with warnings as errors; BUILD_DIR picks the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build}
werror=OFF
[[ "${RUVELLO_WERROR:-0}" == 1 ]] && werror=ON
cmake -S . -B "$build" -G Ninja -DRUVELLO_WERROR=$werror >/dev/null
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
