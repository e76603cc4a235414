#!/usr/bin/env bash
# Runs one fuzz target for a given time: fuzz/run.sh receive|stream|catalogue|values|snapshot|snapshot_check|caltable|send|settings|hartip SECONDS
# JOBS=n runs n fuzzing processes side by side on a shared scratch corpus (default 1).
# The committed seeds in fuzz/corpus/TARGET are only read; new inputs go to build-fuzz/corpus/TARGET.
# Exit status 0 only when no crash, leak, timeout or sanitizer report occurred.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz/run.sh TARGET SECONDS}
seconds=${2:?usage: fuzz/run.sh TARGET SECONDS}
jobs=${JOBS:-1}
build=${FUZZ_BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHART_FUZZ=ON -DHART_SANITIZE=address,undefined >/dev/null
if ! out=$(cmake --build "$build" --target "fuzz_$target" --parallel "$(nproc)" 2>&1); then
  echo "$out" | grep -v '^\[' >&2
  echo "fuzz_$target: build FAILED" >&2
  exit 1
fi

scratch="$build/corpus/$target"
artifacts="$build/artifacts/$target/"
logs="$build/logs/$target"
mkdir -p "$scratch" "$artifacts" "$logs"
rm -f "$logs"/*.log
dict=()
[ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
# fuzz/TARGET.options: further libFuzzer flags on one line (e.g. a smaller -max_len).
options=()
[ -f "fuzz/$target.options" ] && read -ra options <"fuzz/$target.options"

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
pids=()
for ((j = 0; j < jobs; ++j)); do
  "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "${dict[@]}" "${options[@]}" "$scratch" "fuzz/corpus/$target" >"$logs/$j.log" 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do
  wait "$p" || status=1
done

executions=$(grep -h '^stat::number_of_executed_units' "$logs"/*.log | awk '{s += $2} END {print s + 0}')
echo "fuzz_$target: $executions executions in ${seconds}s with $jobs job(s): $([ $status -eq 0 ] && echo 'no findings' || echo FAILED)"
if [ $status -ne 0 ]; then
  grep -h -B2 -A30 'ERROR\|invariant failed\|runtime error' "$logs"/*.log | head -80 >&2 || true
  echo "inputs that failed: $artifacts" >&2
fi
exit $status
