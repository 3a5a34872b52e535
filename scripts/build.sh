#!/usr/bin/env bash
# Installs what is missing, configures and builds everything into build/ (run folder: build/run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="${TREVIK_BUILD_DIR:-$root/build}"
jobs="${TREVIK_JOBS:-$(nproc)}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j "$jobs"
