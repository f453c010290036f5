#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every fuzz target for longer than the tests do, keeping what each one
# finds in a corpus under the build directory for the next run.
#
#   tests/fuzz/fuzz.sh [seconds per target] [build directory]    (600, build/)
#
# A finding stops the run with the target's report; the input that caused it
# is written next to the corpus as crash-*, leak-* or timeout-*.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-600}
build=${2:-$root/build}
targets="$build/tests/fuzz/targets"
cmake -DBINARY_DIR="$targets" -DCLANGXX="$(command -v clang++)" -DROOT="$root" \
    -P "$root/tests/fuzz/build_targets.cmake"
export LSAN_OPTIONS="suppressions=$root/tests/fuzz/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for target in str_to_int date_time_to_string encode_date month_completion; do
    corpus="$build/tests/fuzz/corpus/$target"
    mkdir -p "$corpus"
    options=(-max_total_time="$seconds" -timeout=10 -artifact_prefix="$build/tests/fuzz/")
    dictionary="$root/tests/fuzz/dictionaries/$target.dict"
    [ -f "$dictionary" ] && options+=(-dict="$dictionary")
    echo "== fuzz_$target for $seconds s"
    "$targets/fuzz_$target" "${options[@]}" "$corpus" 2>&1 | grep -v '^#' || {
        echo "fuzz_$target found a problem" >&2
        exit 1
    }
done
