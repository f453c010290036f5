#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building, running and testing need.
# Safe to run again: only missing packages are installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libgtest-dev
  fonts-liberation
  xvfb xauth xdotool openbox x11-utils imagemagick
  clang-format
  clang-tidy
  binutils-mingw-w64-x86-64
  libxcb1-dev libwayland-dev qt6-base-private-dev
  clang libclang-rt-14-dev
  strace
  locales-all
  dbus at-spi2-core python3-pyatspi
  dpkg-dev appstream
  dbus-x11 qt6-wayland weston
  fonts-thai-tlwg fonts-noto-core fonts-noto-cjk
  orca speech-dispatcher
  sway mutter kwin-wayland cage xwayland
  lintian man-db desktop-file-utils heaptrack
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
