#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that are missing, on Debian 12 or 13: what
# building and showing the dialog needs with --no-tests, and with no option
# the test desktop as well. Safe to run again: only missing packages are
# installed.
#
#   scripts/setup.sh [--no-tests]
set -euo pipefail

tests=1
case "${1:-}" in
"") ;;
--no-tests) tests=0 ;;
*)
  echo "usage: $0 [--no-tests]" >&2
  exit 2
  ;;
esac

# Building the program and the benchmarks, and showing the dialog on X11 or
# Wayland. Qt's private development files stay while the Wayland requests
# need Qt's platform interface.
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev qt6-base-private-dev
  libxcb1-dev libwayland-dev
  qt6-wayland
  fonts-liberation
)

# The tests: the test framework, the style checks, the fuzzers, private X and
# Wayland desktops with the compositors people run, the screen reader and its
# bus, the fonts of every script the locale tests show, and the package tools.
test_packages=(
  libgtest-dev
  xvfb xauth xdotool openbox x11-utils imagemagick
  clang-format
  clang-tidy
  binutils-mingw-w64-x86-64
  clang
  strace
  locales-all
  dbus at-spi2-core python3-pyatspi
  dpkg-dev appstream
  dbus-x11 weston
  fonts-thai-tlwg fonts-noto-core fonts-noto-cjk
  orca speech-dispatcher
  sway mutter kwin-wayland cage xwayland
  lintian man-db desktop-file-utils heaptrack
  shellcheck pyflakes3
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
if [ "$tests" -eq 1 ]; then
  major=$(clang_major)
  if [ -z "$major" ]; then
    update
    major=$(clang_major)
  fi
  if [ -z "$major" ]; then
    echo "setup: the release offers no clang package" >&2
    exit 1
  fi
  packages+=("${test_packages[@]}" "libclang-rt-$major-dev")
fi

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
