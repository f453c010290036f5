#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Every source and script of the checkout names its licence at the top: an
SPDX-License-Identifier line first, or second after a #! line or an XML
declaration. Covered are C and C++ sources, CMake, shell and Python, every
file with a #! line or the executable bit (the .ci scripts), the tools'
configurations and the tests' data files that take a comment.

Usage: licence_headers.py SOURCE_DIR
"""
import os
import re
import sys

import checkout

SUFFIXES = (".c", ".cpp", ".h", ".cmake", ".py", ".sh", ".supp", ".dict",
            ".xml", ".rc", ".qrc", ".desktop")
NAMES = ("CMakeLists.txt", ".clang-format", ".clang-tidy", ".shellcheckrc",
         ".gitignore", "lintian-overrides")
IDENTIFIER = re.compile(r"SPDX-License-Identifier: *[A-Za-z0-9(]")


def covered(root, path):
    name = os.path.basename(path)
    full = os.path.join(root, path)
    return (name.endswith(SUFFIXES) or name in NAMES or
            checkout.interpreter(full) != "" or os.access(full, os.X_OK))


def problem(path):
    """Why the file's licence line is missing or misplaced, or None."""
    try:
        with open(path, "rb") as f:
            head = [f.readline(400).decode("utf-8", "replace")
                    for _ in range(2)]
    except OSError as error:
        return f"cannot be read ({error.strerror})"
    # A #! line, an XML declaration and a document type must come first, so
    # the licence follows them.
    at = 1 if head[0].startswith(("#!", "<?xml", "<!DOCTYPE")) else 0
    if IDENTIFIER.search(head[at]):
        return None
    if IDENTIFIER.search(head[1 - at]):
        return "has its SPDX-License-Identifier line in the wrong place"
    return f"has no SPDX-License-Identifier line on line {at + 1}"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    paths = [p for p in checkout.files(root) if covered(root, p)]
    if "CMakeLists.txt" not in paths:
        sys.exit(f"no checkout at {root}: its CMakeLists.txt is not among "
                 "the files found")
    faults = [(p, problem(os.path.join(root, p))) for p in paths]
    faults = [(p, why) for p, why in faults if why]
    for path, why in faults:
        print(f"{path}: {why}")
    print(f"{len(paths)} files checked, {len(faults)} without a licence line "
          "at the top")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
