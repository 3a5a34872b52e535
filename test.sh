#!/usr/bin/env bash
# One command to test: installs what is missing, checks the format, builds with warnings as
# errors, generates Dane/ and runs the whole suite (ctest -L fast or -L slow runs a part).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/check-format.sh"
# Warnings are errors here (and so in CI); a developer build may keep them warnings.
TREVIK_WERROR=ON "$root/scripts/build.sh"
build="${TREVIK_BUILD_DIR:-$root/build}"
# Headless: SDL's offscreen driver (EGL + llvmpipe); tests that need X start their own Xvfb.
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
export TREVIK_HEADLESS=1
export QT_QPA_PLATFORM=offscreen
export LIBGL_ALWAYS_SOFTWARE=1
# The tests expect the game's own language where a run folder leaves it to the system.
export LANGUAGE=pl
cd "$build"
exec ctest --output-on-failure -j "${TREVIK_JOBS:-$(nproc)}" --timeout 600
