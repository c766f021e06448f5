#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tarvik needs.
# Nothing else is downloaded. Runs apt-get through sudo when not root.
set -euo pipefail
packages=(
  build-essential cmake pkg-config ninja-build ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev libssl-dev libcurl4-openssl-dev liblitehtml-dev libgumbo-dev
  libcairo2-dev libpango1.0-dev fonts-dejavu-core lame libmp3lame-dev
  libcpp-httplib-dev nlohmann-json3-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth libgl1-mesa-dri
  desktop-file-utils appstream
  clang libclang-rt-14-dev clang-format-19
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
