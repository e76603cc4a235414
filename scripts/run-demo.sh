#!/usr/bin/env bash
# Installs what is missing, builds, and starts hartconf on its built-in simulated level gauge.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec "${BUILD_DIR:-build}/hartconf" "$@" --demo
