#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The folders stand in layers, and a file includes only from its own layer
or one below it:

    app/, drive/ > dialog/ > controls/ > controls/access/, controls/window/
                 > controls/base/ > runtime/

(drive/ drives the dialog from outside for the tests and the benchmarks.)

controls/access/ and controls/window/ stand side by side and never include
each other; dialog/ includes no Qt header. Every other folder (tests/, bench/)
stands outside the layers and may include from any of them, but no layer
includes from it. No file of the checkout takes part in an include cycle.

A quoted include is found as the compiler finds it: beside the including
file first, then from the checkout's root; one found in neither (a header
the build generates) is no file of the checkout and is left out.

Usage: layers.py SOURCE_DIR
"""
import os
import re
import sys

import checkout

# Each layer with the layers below it, from which it may include.
BELOW = {
    "runtime": set(),
    "controls/base": {"runtime"},
    "controls/access": {"controls/base", "runtime"},
    "controls/window": {"controls/base", "runtime"},
}
BELOW["controls"] = {"controls/access", "controls/window"} | BELOW[
    "controls/access"]
BELOW["dialog"] = {"controls"} | BELOW["controls"]
BELOW["app"] = {"dialog"} | BELOW["dialog"]
# The dialog driven from outside, for the tests and the benchmarks.
BELOW["drive"] = {"dialog"} | BELOW["dialog"]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# QString, QtCore, qglobal.h; not <queue>.
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*|q\w+\.h)$")
CPP = (".c", ".cpp", ".h")


def layer(path):
    """The layer a file belongs to, or None outside the layers."""
    folder = os.path.dirname(path)
    return max((name for name in BELOW
                if folder == name or folder.startswith(name + "/")),
               key=len, default=None)


def includes(root, path, known):
    """(line, how, name, resolved path or None) for each include of the file."""
    with open(os.path.join(root, path), encoding="utf-8",
              errors="replace") as f:
        for number, text in enumerate(f, 1):
            match = INCLUDE.match(text)
            if not match:
                continue
            how, name = match.groups()
            found = None
            if how == '"':
                for base in (os.path.dirname(path), ""):
                    candidate = os.path.normpath(os.path.join(base, name))
                    if candidate in known:
                        found = candidate
                        break
            yield number, how, name, found


def layer_faults(path, edges):
    own = layer(path)
    if own is None:
        return
    for number, how, name, found in edges:
        close = ">" if how == "<" else '"'
        where = f"{path}:{number}: #include {how}{name}{close}"
        if own == "dialog" and how == "<" and QT_HEADER.match(
                os.path.basename(name)):
            yield f"{where}: dialog/ includes no Qt header"
        if found is None:
            continue
        theirs = layer(found)
        if theirs is None:
            yield f"{where}: {own}/ includes {found}, outside the layers"
        elif theirs != own and theirs not in BELOW[own]:
            yield f"{where}: {own}/ includes from {theirs}/, which is not below it"


def cycles(graph):
    """An include cycle for each include that closes one, as the list of files
    from where it starts back to it."""
    found, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in graph.get(node, ()):
            if state.get(nxt) == "open":
                found.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    paths = [p for p in checkout.files(root) if p.endswith(CPP)]
    if not any(layer(p) == "runtime" for p in paths):
        sys.exit(f"no sources of the layers found in {root}")
    known = set(paths)
    faults, graph = [], {}
    for path in paths:
        edges = list(includes(root, path, known))
        graph[path] = sorted({found for *_, found in edges if found})
        faults.extend(layer_faults(path, edges))
    for cycle in cycles(graph):
        faults.append("include cycle: " + " -> ".join(cycle))
    for fault in faults:
        print(fault)
    print(f"{len(paths)} files checked, {len(faults)} faults in the layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.setrecursionlimit(10000)
    sys.exit(main())
