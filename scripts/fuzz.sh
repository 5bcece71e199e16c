#!/usr/bin/env bash
# Runs one fuzz target with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, built in build-fuzz/).
#
#   scripts/fuzz.sh TARGET SECONDS [MAX_RUNS]   e.g. scripts/fuzz.sh tec_tokenizer 600
#   scripts/fuzz.sh --list
#
# The run starts from the seed corpus fuzz/corpus/TARGET and keeps what it
# learns in build-fuzz/corpus/TARGET; an input that fails is written to
# build-fuzz/artifacts/TARGET/. Put such an input into fuzz/crashes/TARGET/
# with the fix, so the regression run (ctest -L fuzz) keeps it out.
# An input taking over a second is a hang (FUZZ_TIMEOUT=10 gives it ten, for a
# loaded machine, where the first open of a table and disk syncs take longer);
# a leak or a sanitizer report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == --list ]]; then
  ls fuzz/targets | sed 's/\.cpp$//'
  exit 0
fi
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS [MAX_RUNS]}
seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS [MAX_RUNS]}
runs=${3:--1}
[[ -f fuzz/targets/$target.cpp ]] || { echo "no fuzz target $target (scripts/fuzz.sh --list)" >&2; exit 2; }
scripts/install-deps.sh
if ! command -v clang++ >/dev/null; then
  sudo=; [[ $(id -u) -eq 0 ]] || sudo=sudo
  $sudo apt-get install -y clang
fi
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DRUVELLO_FUZZ=ON >/dev/null
cmake --build "$build" --target "fuzz_$target"
corpus=$build/corpus/$target
artifacts=$build/artifacts/$target
mkdir -p "$corpus" "$artifacts"
export QT_QPA_PLATFORM=offscreen
# The run's temporary files (its scratch folder) go to a folder of its own,
# removed when the run ends however it ends (a crash or a hang ends the
# fuzzer without its exit handlers). It lies under TMPDIR when that is set
# (a memory file system keeps disk syncs from idling the processor).
scratch=${TMPDIR:-$PWD/$build/scratch}/ruvello-fuzz-$target.$$
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$build/fuzz/fuzz_$target" "$corpus" "fuzz/corpus/$target" \
  -max_total_time="$seconds" -runs="$runs" -timeout="${FUZZ_TIMEOUT:-1}" -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$artifacts/" -print_final_stats=1
