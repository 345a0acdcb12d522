#!/usr/bin/env bash
# Installs what building, playing and testing need on Debian 12 (run as root). The data
# set generator (tools/datagen) draws with SDL2_ttf and a DejaVu face found by fontconfig,
# writes PNG with libpng and OGG with libvorbisenc; its Xvfb smoke test reads screenshots
# taken with xwd (x11-apps) in python3; the letterbox test resizes the window with xdotool.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev fonts-ipafont-gothic
  libpixman-1-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils xdotool
  libvorbis-dev libpng-dev fonts-dejavu-core x11-apps python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi
