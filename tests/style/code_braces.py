#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""clang-tidy, configured by the project's .clang-tidy, over every translation
unit of the build whose source matches a pattern; fails on any finding.

clang-tidy's verdict on a unit depends only on clang-tidy itself, its
configuration and the unit's preprocessed text, which includes every header it
reads. A unit whose key (a hash of these three, with the checkout's and the
build's folders left out, so that every clone shares it) passed before is not
checked again: the cache, outside the checkout, spares the time of a repeated
check and cannot change a verdict.

Usage: code_braces.py BUILD_DIR CLANG_TIDY CONFIG PATTERN
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys


def preprocessed(entry, folders):
    """The unit's text after the preprocessor, from its own compile command, with
    each of the folders named by a placeholder."""
    argv = entry.get("arguments") or shlex.split(entry["command"])
    kept, skip = [], False
    for arg in argv:
        if skip:
            skip = False
        elif arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif arg not in ("-c", "-MD", "-MMD"):
            kept.append(arg)
    done = subprocess.run(kept + ["-E", "-o", "-"], cwd=entry["directory"],
                          capture_output=True, check=True)
    text = done.stdout
    for number, folder in enumerate(folders):
        text = text.replace(folder.encode(), b"<folder %d>" % number)
    return text


def main():
    build, tidy, config, pattern = sys.argv[1:5]
    with open(os.path.join(build, "compile_commands.json")) as commands:
        entries = [e for e in json.load(commands)
                   if re.search(pattern, os.path.join(e["directory"], e["file"]))]
    if not entries:
        print("no translation unit matches %s" % pattern)
        return 1
    version = subprocess.run([tidy, "--version"], capture_output=True, check=True).stdout
    with open(config, "rb") as text:
        settings = text.read()
    cache = os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"),
                         "datum", "code-braces")
    os.makedirs(cache, exist_ok=True)

    folders = [os.path.realpath(build), os.path.dirname(os.path.realpath(config))]

    def check(entry):
        source = os.path.join(entry["directory"], entry["file"])
        key = hashlib.sha256(b"\0".join(
            [version, settings, os.path.relpath(source, folders[1]).encode(),
             preprocessed(entry, folders)])).hexdigest()
        passed = os.path.join(cache, key)
        if os.path.exists(passed):
            return source, True, None
        done = subprocess.run([tidy, "-p", build, "--quiet", source],
                              capture_output=True, text=True)
        if done.returncode == 0:
            with open(passed, "w"):
                pass
            return source, False, None
        return source, False, done.stdout + done.stderr

    workers = len(os.sched_getaffinity(0))
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        results = list(pool.map(check, entries))
    failures = [(source, output) for source, _, output in results if output is not None]
    for source, output in failures:
        print("--- %s\n%s" % (source, output))
    cached = sum(1 for _, was_cached, _ in results if was_cached)
    print("%d units, %d checked, %d known to pass, %d failed" %
          (len(results), len(results) - cached, cached, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
