# SPDX-License-Identifier: MIT
"""The files of a checkout, sorted into the kinds the style tests check.

Git names them where the folder is a git checkout (tracked files, and new ones
it does not ignore, so a file is checked before its first commit); a copy
without git (as the Debian 13 tree gets) is walked instead, leaving out .git
and every build folder.
"""
import os
import re
import subprocess



def _walked(root):
    found = []
    for folder, subfolders, names in os.walk(root):
        rel = os.path.relpath(folder, root)
        if "CMakeCache.txt" in names:
            subfolders[:] = []
            continue
        subfolders[:] = sorted(
            s for s in subfolders
            if s != ".git" and not (rel == "." and re.match(r"build($|-)", s)))
        for name in names:
            found.append(os.path.normpath(os.path.join(rel, name)))
    return found


def files(root):
    """Every file of the checkout at root, as sorted '/'-separated paths
    relative to it."""
    try:
        listed = subprocess.run(
            ["git", "-C", root, "ls-files", "-z", "--cached", "--others",
             "--exclude-standard"],
            capture_output=True, check=True).stdout.decode()
        paths = [p for p in listed.split("\0") if p]
    except (OSError, subprocess.CalledProcessError):
        paths = _walked(root)
    # A tracked file deleted in the work tree is not there to check.
    return sorted(p.replace(os.sep, "/") for p in paths
                  if os.path.isfile(os.path.join(root, p)))


def first_line(path):
    try:
        with open(path, "rb") as f:
            return f.readline(200).decode("utf-8", "replace")
    except OSError:
        return ""


def interpreter(path):
    """The program a script's #! line names ("bash" for "#!/usr/bin/env
    bash"), or "" for a file without one."""
    line = first_line(path)
    if not line.startswith("#!"):
        return ""
    words = line[2:].split()
    if words and os.path.basename(words[0]) == "env":
        words = [w for w in words[1:] if not w.startswith("-")]
    return os.path.basename(words[0]) if words else ""


def is_shell(root, path):
    return path.endswith(".sh") or interpreter(
        os.path.join(root, path)) in ("sh", "bash", "dash")


def is_python(root, path):
    return path.endswith(".py") or re.fullmatch(
        r"python3?(\.\d+)?", interpreter(os.path.join(root, path))) is not None
