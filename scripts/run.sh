#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up, builds and shows the dialog.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "$root/build/app/datum"
