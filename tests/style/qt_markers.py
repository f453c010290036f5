#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Every workaround of a Qt release's behaviour is marked by one comment that
starts "Qt 6.N:" and names, after "pinned by", the tests that fail when that
behaviour changes. This fails when a marker names no test or one the build does
not have, when a marker stands outside controls/ (where the architecture page
says a search finds them all), or when the page's list of the files that hold
them differs from the files that do.

Usage: qt_markers.py SOURCE_DIR CTEST BUILD_DIR
"""
import os
import re
import subprocess
import sys

MARKER = re.compile(r"\bQt 6\.\d+:")
COMMENT = re.compile(r"^\s*//+ ?(.*)$")
NAME = r"[A-Za-z][\w]*(?:/[\w]+)*\.[\w./]*\w"
PINNED = re.compile(r"pinned by\s+(" + NAME + r"(?:(?:,\s*|,?\s+and\s+)" + NAME + r")*)",
                    re.IGNORECASE)
SOURCE_FOLDERS = ("app", "controls", "dialog", "runtime")
PAGE_SECTION = "## Where the code leans on a Qt version"
PAGE_LIST = "Today they are in"


def comment_blocks(path):
    """Each run of // comment lines in the file, as (line number, text) pairs."""
    blocks, lines = [], []
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            match = COMMENT.match(line)
            if match:
                lines.append((number, match.group(1)))
            elif lines:
                blocks.append(lines)
                lines = []
    if lines:
        blocks.append(lines)
    return blocks


def markers(source_dir):
    """(path relative to source_dir, line of the marker, whole comment) of every
    marked comment."""
    found = []
    for folder in SOURCE_FOLDERS:
        for root, _, files in os.walk(os.path.join(source_dir, folder)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(root, name)
                for block in comment_blocks(path):
                    comment = " ".join(text for _, text in block)
                    if not MARKER.search(comment):
                        continue
                    # A marker broken over two lines is found at its block's start.
                    line = next((number for number, text in block if MARKER.search(text)),
                                block[0][0])
                    found.append((os.path.relpath(path, source_dir), line, comment))
    return found


def pinned_names(text):
    """The test names each "pinned by" of a comment lists."""
    names = []
    for match in PINNED.finditer(text):
        names += re.findall(NAME, match.group(1))
    return names


def test_names(ctest, build_dir):
    listing = subprocess.run([ctest, "--test-dir", build_dir, "-N"], check=True,
                             capture_output=True, text=True).stdout
    return set(re.findall(r"^\s*Test\s+#\d+: (\S+)", listing, re.MULTILINE))


def known(name, tests):
    """A test by its full name, or a parameterised one by its suite and test."""
    if name in tests:
        return True
    pattern = re.compile(r"^(?:\w+/)?" + re.escape(name) + r"(?:/\w+)?$")
    return any(pattern.match(test) for test in tests)


def page_files(source_dir):
    """The file names, without extension, that the page's list of the files
    holding markers names in backticks."""
    with open(os.path.join(source_dir, "docs", "ARCHITECTURE.md"), encoding="utf-8") as page:
        text = page.read()
    start = text.index(PAGE_LIST, text.index(PAGE_SECTION))
    end = text.find("\n## ", start)
    section = text[start:end if end >= 0 else len(text)]
    return set(re.findall(r"`([a-z_]+)`", section))


def main():
    source_dir, ctest, build_dir = sys.argv[1:4]
    tests = test_names(ctest, build_dir)
    found = markers(source_dir)
    faults = []
    for path, line, text in found:
        where = f"{path}:{line}"
        if not path.startswith("controls" + os.sep):
            faults.append(f"{where}: a marker outside controls/")
        names = pinned_names(text)
        if not names:
            faults.append(f"{where}: the marker names no test (\"pinned by NAME\")")
        for name in names:
            if not known(name, tests):
                faults.append(f"{where}: the marker names {name}, which the build does not have")
    marked = {os.path.splitext(os.path.basename(path))[0] for path, _, _ in found}
    listed = page_files(source_dir)
    for stem in sorted(marked - listed):
        faults.append(f"docs/ARCHITECTURE.md: `{stem}` holds a marker the page does not list")
    for stem in sorted(listed - marked):
        faults.append(f"docs/ARCHITECTURE.md: `{stem}` is listed but holds no marker")
    for fault in faults:
        print(fault)
    print(f"{len(found)} markers, {len(faults)} faults")
    return 1 if faults or not found else 0


if __name__ == "__main__":
    sys.exit(main())
