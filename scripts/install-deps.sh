#!/usr/bin/env bash
# Installs the Debian 12 packages that building, playing and testing need (only those
# missing). Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  g++ clang cmake ninja-build pkg-config
  libpng-dev libsdl2-dev libgif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool ffmpeg dpkg-dev
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
