#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and showing the dialog needs (no test desktop),
# builds and shows the dialog.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --no-tests
"$root/scripts/build.sh"
exec "$root/build/app/datum"
