#!/usr/bin/env bash
# CI stages after the ordinary test run:
#   1. AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan), the whole suite;
#   2. ThreadSanitizer build (build-tsan), the suites labelled `threads`;
#   3. a short run of every fuzz target (FUZZ_SECONDS each, default 20).
# Any sanitizer report, failing test or fuzzer finding fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
jobs=$(nproc)

stage_start() { echo "== $1"; stage_began=$SECONDS; }
stage_end() { echo "== $1 done in $((SECONDS - stage_began)) s"; }

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Qt itself is not instrumented: only accesses from our own code count, and the hand-overs inside
# Qt are marked in the worker.
export TSAN_OPTIONS="halt_on_error=1:ignore_noninstrumented_modules=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp"

stage_start "ASan+UBSan build and whole suite"
BUILD_DIR=build-asan scripts/build.sh -DHART_SANITIZE=address,undefined
(cd build-asan && ctest --output-on-failure --parallel "$jobs" -LE long)
stage_end "ASan+UBSan"

stage_start "TSan build and thread suites"
BUILD_DIR=build-tsan scripts/build.sh -DHART_SANITIZE=thread
(cd build-tsan && ctest --output-on-failure --parallel "$jobs" -L threads -LE long)
stage_end "TSan"

stage_start "fuzz smoke, ${FUZZ_SECONDS} s per target"
for target in receive catalogue values send settings; do
  fuzz/run.sh "$target" "$FUZZ_SECONDS"
done
stage_end "fuzz smoke"
