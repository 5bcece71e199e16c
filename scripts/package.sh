#!/usr/bin/env bash
# Builds the Debian package of Ruvello and Ruvsetup, ruvello_VERSION_ARCH.deb,
# in build-deb/ (BUILD_DIR picks another folder) and checks it with lintian.
# Install it with:  sudo apt-get install ./build-deb/ruvello_*.deb
#
# The programs are built without the tests, with Debian's hardening flags,
# and stripped; the package's dependencies are computed from them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build-deb}
cmake -S . -B "$build" -G Ninja -DRUVELLO_TESTS=OFF -DRUVELLO_CI=ON >/dev/null
cmake --build "$build"
rm -f "$build"/ruvello_*.deb
cpack --config "$build/CPackConfig.cmake" -B "$build" >/dev/null
deb=$(ls "$build"/ruvello_*.deb)
lintian --fail-on error,warning "$deb"
echo "$deb"
