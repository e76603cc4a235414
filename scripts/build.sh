#!/usr/bin/env bash
# Configures and builds hartconf into ./build (or $BUILD_DIR). Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
if ! cmake --build "$BUILD_DIR" --parallel "$(nproc)"; then
  # Sources added since the last configure can leave Qt's generated code stale: regenerate it once.
  echo "build failed; regenerating moc/uic output and trying once more" >&2
  find "$BUILD_DIR" -type d -name '*_autogen' -prune -exec rm -rf {} +
  cmake -S . -B "$BUILD_DIR" >/dev/null
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
fi
