#!/usr/bin/env bash
# Installs what is missing, configures and builds everything into build/ (run folder: build/run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="${TREVIK_BUILD_DIR:-$root/build}"
jobs="${TREVIK_JOBS:-$(nproc)}"
# TREVIK_WERROR=ON (set by ./test.sh) builds with warnings as errors; unset, the build keeps
# whatever it was configured with.
werror_flag=()
if [ -n "${TREVIK_WERROR:-}" ]; then werror_flag=(-DTREVIK_WERROR="$TREVIK_WERROR"); fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "${werror_flag[@]}"
elif [ -n "${TREVIK_WERROR:-}" ] && \
     ! grep -qi "^TREVIK_WERROR:BOOL=${TREVIK_WERROR}\$" "$build/CMakeCache.txt"; then
  cmake -S "$root" -B "$build" "${werror_flag[@]}"
fi
cmake --build "$build" -j "$jobs"
