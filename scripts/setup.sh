#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building, running and testing need, on
# Debian 12 or 13. Safe to run again: only missing packages are installed.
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
  clang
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

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

updated=0
update() {
  if [ "$updated" -eq 0 ]; then
    "${as_root[@]}" apt-get update -qq
    updated=1
  fi
}

# The release's default clang is the version its `clang` package depends on
# (clang-14 on Debian 12, clang-19 on 13); libFuzzer comes with that
# version's runtime package, which has no unversioned name.
clang_major() {
  {
    dpkg-query -W -f='${Depends}\n' clang 2>/dev/null || true
    apt-cache depends clang 2>/dev/null || true
  } | grep -o -m 1 -E '\bclang-[0-9]+\b' | head -n 1 | cut -d- -f2
}
major=$(clang_major)
if [ -z "$major" ]; then
  update
  major=$(clang_major)
fi
if [ -z "$major" ]; then
  echo "setup: the release offers no clang package" >&2
  exit 1
fi
packages+=("libclang-rt-$major-dev")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
update
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
