#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The generators that need nothing beyond Python (the clock face, the arrows and the
# icon; the map needs GMT) still make the committed files byte for byte, at scale 1
# and at scale 2.
# Usage: generators_test.sh RESOURCES_DIR
set -euo pipefail
resources=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Nothing is left in the source tree.
export PYTHONDONTWRITEBYTECODE=1

python3 "$resources/tools/generate_clock_face.py" "$work/clock_face.bmp" >/dev/null
python3 "$resources/tools/generate_spin_glyphs.py" "$work" >/dev/null
python3 "$resources/tools/generate_icon.py" "$work" >/dev/null

made=$(cd "$work" && find . -type f | sort)
expected="./clock_face.bmp ./clock_face@2x.png ./datum.ico ./icons/datum-128.png
./icons/datum-16.png ./icons/datum-16@2x.png ./icons/datum-256.png ./icons/datum-32.png
./icons/datum-64.png ./spin_down.bmp ./spin_down@2x.png ./spin_up.bmp ./spin_up@2x.png"
if [ "$(tr ' ' '\n' <<<"$expected")" != "$made" ]; then
    echo "the generators made other files than expected: ${made//$'\n'/ }" >&2
    exit 1
fi
status=0
for file in $made; do
    if ! cmp -s "$work/$file" "$resources/$file"; then
        echo "${file#./} differs from what its generator makes" >&2
        status=1
    fi
done
exit $status
