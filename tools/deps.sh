#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, test and play, skipping what is there.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config ccache clang-format
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev libopenal-dev libsqlite3-dev sqlite3
  nlohmann-json3-dev libimgui-dev libfmt-dev librecast-dev libstb-dev libtinygltf-dev
  libfreetype-dev fonts-dejavu-core libcurl4-openssl-dev libtinyxml2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri
  pngquant  # tools/screenshots.sh: the README's pictures, small
  clang libclang-rt-14-dev  # tools/fuzz.sh: libFuzzer
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
