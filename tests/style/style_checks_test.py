#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The style checks themselves, on small checkouts made for the purpose (with
no git, so the checks walk the folder as they do in a copy): a sound checkout
passes, and each kind of fault fails and is named.

Usage: style_checks_test.py [SHELLCHECK]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SHELLCHECK = None

SPDX = "SPDX-License-Identifier: MIT"
# Every layer, a generated header, a test that includes a file beside it.
LAYERED = {
    "runtime/a.h": f"// {SPDX}\n#include <string>\n",
    "controls/base/b.h": f'// {SPDX}\n#include "runtime/a.h"\n',
    "controls/access/c.h": f'// {SPDX}\n#include "controls/base/b.h"\n',
    "controls/window/d.h": f'// {SPDX}\n#include "controls/base/b.h"\n',
    "controls/e.h": (f'// {SPDX}\n#include "controls/access/c.h"\n'
                     '#include "controls/window/d.h"\n'),
    "dialog/f.h": (f'// {SPDX}\n#include <queue>\n#include "controls/e.h"\n'
                   '#include "runtime/a.h"\n#include "generated.h"\n'),
    "app/main.cpp": f'// {SPDX}\n#include "dialog/f.h"\n',
    "tests/t.cpp": f'// {SPDX}\n#include "controls/e.h"\n#include "t.h"\n',
    "tests/t.h": f"// {SPDX}\n",
    "CMakeLists.txt": f"# {SPDX}\n",
}


def make(files, modes=None):
    root = tempfile.mkdtemp(prefix="datum-style-")
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    for path, mode in (modes or {}).items():
        os.chmod(os.path.join(root, path), mode)
    return root


def run(script, root, *extra):
    done = subprocess.run(
        [sys.executable, os.path.join(HERE, script), *extra, root],
        capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


class Layers(unittest.TestCase):
    def check(self, edits):
        root = make({**LAYERED, **edits})
        self.addCleanup(shutil.rmtree, root)
        return run("layers.py", root)

    def test_sound_layers_pass(self):
        status, output = self.check({})
        self.assertEqual(status, 0, output)
        self.assertIn("0 faults", output)

    def test_each_fault_is_named(self):
        cases = [
            ("an upward include", "controls/base/b.h",
             '#include "controls/e.h"\n',
             "controls/base/ includes from controls/"),
            ("access from window", "controls/access/c.h",
             '#include "controls/window/d.h"\n',
             "controls/access/ includes from controls/window/"),
            ("window from access", "controls/window/d.h",
             '#include "controls/access/c.h"\n',
             "controls/window/ includes from controls/access/"),
            ("runtime from above", "runtime/a.h", '#include "dialog/f.h"\n',
             "runtime/ includes from dialog/"),
            ("a Qt header in dialog/", "dialog/f.h",
             "#include <QtCore/QString>\n", "dialog/ includes no Qt header"),
            ("a file outside the layers", "controls/e.h",
             '#include "tests/t.h"\n',
             "controls/ includes tests/t.h, outside the layers"),
            ("a cycle in one layer, one include found beside the file",
             "runtime/z.h", f'// {SPDX}\n#include "a.h"\n',
             "include cycle: runtime/a.h -> runtime/z.h -> runtime/a.h"),
        ]
        for what, path, line, expected in cases:
            with self.subTest(what):
                text = LAYERED.get(path, "") + line
                edits = {path: text}
                if path == "runtime/z.h":
                    edits["runtime/a.h"] = (LAYERED["runtime/a.h"] +
                                            '#include "runtime/z.h"\n')
                status, output = self.check(edits)
                self.assertEqual(status, 1, output)
                self.assertIn(expected, output)


class LicenceHeaders(unittest.TestCase):
    def test_placement_and_coverage(self):
        files = {
            "CMakeLists.txt": f"# {SPDX}\n",
            "run": f"#!/bin/sh\n# {SPDX}\n",
            "rc.xml": f'<?xml version="1.0"?>\n<!-- {SPDX} -->\n',
            "README.md": "no licence line: not a source\n",
            "tool": "no licence line, no #! line, but executable\n",
            "late.py": f"# one\n# two\n# {SPDX}\n",
            "blank_first.cmake": f"\n# {SPDX}\n",
            "bare.sh": "echo\n",
            "shebang_only": "#!/usr/bin/env python3\nprint()\n",
        }
        root = make(files, {"run": 0o755, "tool": 0o755})
        self.addCleanup(shutil.rmtree, root)
        status, output = run("licence_headers.py", root)
        self.assertEqual(status, 1, output)
        faulty = sorted(line.split(":")[0] for line in output.splitlines()
                        if ": has " in line)
        self.assertEqual(
            faulty, ["bare.sh", "blank_first.cmake", "late.py",
                     "shebang_only", "tool"], output)
        self.assertIn("blank_first.cmake: has its SPDX-License-Identifier "
                      "line in the wrong place", output)


class Linters(unittest.TestCase):
    def test_a_script_without_suffix_is_linted(self):
        if not SHELLCHECK:
            self.skipTest("shellcheck is not installed")
        # Its own (empty) configuration, so that no user's applies.
        root = make({"CMakeLists.txt": f"# {SPDX}\n", ".shellcheckrc": "",
                     "ci/run": f"#!/usr/bin/env bash\n# {SPDX}\necho $1\n",
                     "clean.sh": f"# {SPDX}\n# shellcheck shell=bash\n"
                                 "echo \"$1\"\n"})
        self.addCleanup(shutil.rmtree, root)
        done = subprocess.run(
            [sys.executable, os.path.join(HERE, "linters.py"), "shell", root,
             SHELLCHECK], capture_output=True, text=True)
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        self.assertIn("In ci/run line 3", done.stdout)
        self.assertNotIn("clean.sh", done.stdout)
        self.assertIn("2 shell files checked", done.stdout)


if __name__ == "__main__":
    if len(sys.argv) > 1:
        SHELLCHECK = sys.argv.pop(1)
    unittest.main(verbosity=2)
