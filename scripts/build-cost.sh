#!/usr/bin/env bash
# Measures what a clean build costs: configures and builds a fresh build folder
# and prints the CPU-seconds (user + system of the whole build, children
# included), the wall time and the costliest build steps from .ninja_log.
#
#   scripts/build-cost.sh [BUILD_DIR] [-- extra cmake arguments]
#
# BUILD_DIR defaults to build-cost (removed first). JOBS sets the parallel
# jobs (default: all cores); STEPS how many steps to list (default 15).
# It measures the build CI makes (RUVELLO_CI=ON); RUVELLO_CI=0 measures the
# set-up commands' build instead (with -- -DRUVELLO_UNITY=OFF: one object per
# unit). Run it before and after a change that adds
# units, headers or build options, on the same machine, and compare.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-cost
if [[ $# -gt 0 && "$1" != "--" ]]; then build=$1; shift; fi
[[ "${1:-}" == "--" ]] && shift
jobs=${JOBS:-$(nproc)}
steps=${STEPS:-15}

scripts/install-deps.sh
rm -rf "$build"

ci_args=(-DRUVELLO_CI=ON)
[[ "${RUVELLO_CI:-1}" == 0 ]] && ci_args=(-DRUVELLO_CI=OFF)

start=$(date +%s.%N)
# `time -p` of a subshell reports the children's CPU time too.
timing=$( { TIMEFORMAT='%U %S'; time (
  cmake -S . -B "$build" -G Ninja -DRUVELLO_WERROR=ON "${ci_args[@]}" "$@" >/dev/null &&
  cmake --build "$build" -j "$jobs" >/dev/null
); } 2>&1 ) || { echo "build failed" >&2; exit 1; }
end=$(date +%s.%N)

read -r user sys <<<"$(tail -n1 <<<"$timing")"
awk -v u="$user" -v s="$sys" -v t0="$start" -v t1="$end" -v j="$jobs" 'BEGIN {
  printf "CPU seconds: %.1f (user %.1f + system %.1f)\n", u + s, u, s
  printf "Wall time:   %.1f s at %d jobs\n", t1 - t0, j
}'
log="$build/.ninja_log"
# .ninja_log: start ms, end ms, mtime, output, command hash; a step with
# several outputs has a line for each, with the same times and hash.
steps_of() { grep -v '^#' "$log" | awk -F'\t' '!seen[$1 FS $2 FS $5]++ { printf "%8.2f  %s\n", ($2 - $1) / 1000, $4 }'; }
echo "Build steps: $(steps_of | wc -l)"
echo "Costliest steps (seconds, output):"
steps_of | sort -rn | head -n "$steps"
