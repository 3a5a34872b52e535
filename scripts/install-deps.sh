#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need.
# Idempotent and quick when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-dev libegl1-mesa
  libopenal-dev libopenal1 libsndfile1-dev
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools gettext
  libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
  nlohmann-json3-dev libpng-dev
  libosmium2-dev libprotozero-dev libbz2-dev libexpat1-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool lame imagemagick
  xserver-xorg-core xserver-xorg-video-dummy
  desktop-file-utils appstream
  clang libclang-rt-14-dev clang-format
  valgrind
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
