#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building needs and the test desktop, builds and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -j "$(nproc)"
