#!/usr/bin/env bash
# Builds the benchmarks into ./build-bench (or $BENCH_BUILD_DIR) and prints the one table.
#   scripts/bench.sh           full run (about six minutes)
#   scripts/bench.sh --quick   fewer repetitions and shorter windows, for a first look
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BENCH_BUILD_DIR:-build-bench}
QUICK=0
[[ "${1:-}" == "--quick" ]] && QUICK=1

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHART_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target bench_codec hartbench hart-devsim hartcli hartdata >/dev/null

cd "$BUILD_DIR"
export QT_QPA_PLATFORM=offscreen
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  export XDG_RUNTIME_DIR=$PWD/.xdg-runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
rows=$(mktemp)
log=bench.log   # everything the programs say besides their rows
: >"$log"
trap 'rm -f "$rows"' EXIT
# A program that fails leaves a row saying so; the others still run.
run() {
  local status=0
  "$@" >>"$rows" 2>>"$log" || status=$?
  if ((status)); then echo "ROW|$1 $2|-|-|-|-|-|-|FAILED (exit $status)|see $log" >>"$rows"; fi
}
if ((QUICK)); then
  run ./hartbench transact 40
  run ./hartbench gui 2 12 5
  run ./hartbench startup 3
  run ./hartbench trend 12
  run ./hartbench cli 2
  run ./hartbench readout 12
  run ./bench_codec --benchmark_repetitions=3
else
  run ./hartbench transact 200
  run ./hartbench gui 5 60 10
  run ./hartbench startup 7
  run ./hartbench trend 60
  run ./hartbench cli 7
  run ./hartbench readout 60
  run ./bench_codec
fi

{
  echo "figure|median|min|max|line-bound|ratio|target|verdict|over"
  grep '^ROW|' "$rows" | cut -d'|' -f2- | sort -t'|' -k1,1 -s
} | column -t -s '|'
echo "(details: $BUILD_DIR/$log)"
