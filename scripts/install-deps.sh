#!/usr/bin/env bash
# Installs the Debian packages the game builds, runs and tests with.
# Does nothing when everything is already there, so `make` can call it every time.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libbullet-dev libopenal-dev libglm-dev nlohmann-json3-dev
  libsqlite3-dev libimgui-dev libgles-dev libegl-dev libgl1-mesa-dri libstb-dev
  fonts-dejavu-core fonts-mplus xdg-utils libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  python3
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
