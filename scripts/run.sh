#!/usr/bin/env bash
# Builds Ruvello and starts it. Installs the missing Debian packages first;
# extra arguments go to the program. BUILD_DIR picks the build folder.
# The data folder (see README.md) is created on the first start.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target Ruvello
exec "$build/src/app/Ruvello" "$@"
