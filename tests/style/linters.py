#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Runs a linter over every file of one kind in the checkout and fails on any
finding: shellcheck over the shell scripts (configured by the checkout's
.shellcheckrc, so that it follows what a script sources), pyflakes over the
Python files.

Usage: linters.py shell|python SOURCE_DIR LINTER
"""
import subprocess
import sys

import checkout

KINDS = {"shell": checkout.is_shell, "python": checkout.is_python}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in KINDS:
        sys.exit(__doc__)
    kind, root, linter = sys.argv[1:]
    paths = [p for p in checkout.files(root) if KINDS[kind](root, p)]
    if not paths:
        sys.exit(f"no {kind} files found in {root}")
    # From the checkout's root, so that findings name files as git does.
    status = subprocess.run([linter, *paths], cwd=root).returncode
    print(f"{linter}: {len(paths)} {kind} files checked, "
          f"{'findings above' if status else 'no findings'}")
    return 1 if status else 0


if __name__ == "__main__":
    sys.exit(main())
