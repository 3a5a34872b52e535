#!/usr/bin/env bash
# One command to play: installs what is missing, builds, generates Dane/ and starts Trevik.
# Arguments are passed on to the game, e.g. ./run.sh V
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/build.sh"
# Files named on the command line (--import-osm, --record, …) are taken from where it was typed.
TREVIK_START_DIR=$(pwd)
export TREVIK_START_DIR
cd "${TREVIK_BUILD_DIR:-$root/build}/run"
exec ./Trevik "$@"
