#!/usr/bin/env bash
# Takes the screenshot regression test's pictures anew (tests/render/shots/), for a change
# that alters the frames on purpose; commit them with that change.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
build="${TREVIK_BUILD_DIR:-$root/build}"
cd "$build"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TREVIK_HEADLESS=1 LIBGL_ALWAYS_SOFTWARE=1 \
  TREVIK_UPDATE_SHOTS=1 ctest --output-on-failure -R ShotRegression
git -C "$root" status --short tests/render/shots
