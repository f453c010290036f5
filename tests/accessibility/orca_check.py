#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What Orca says for the datum dialog, driven by keys alone, in Dutch.

Started by desktop_session.py (private display, session bus and accessibility
bus) with the process id of datum. Starts Orca through orca_speech.py with a
home of its own, so no user setting counts, and stops it by its process id.
Each step presses keys with xdotool and waits until Orca has said the phrases
expected since the keys; phrases, not whole transcripts, so that another Orca
version wording things its own way still passes where it says the same.

With ORCA_TRANSCRIPT=1 the steps only print what was said, to write new ones.
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WAIT_SECONDS = 20
TITLE = "Demo Eigenschappen voor Datum en tijd"
TRANSCRIPT = os.environ.get("ORCA_TRANSCRIPT") == "1"


class CheckFailed(Exception):
    pass


class Orca:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="datum-orca-")
        self.log = os.path.join(self.folder, "speech.log")
        open(self.log, "w").close()
        env = dict(os.environ)
        for variable in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            env[variable] = self.folder
        env.update(LANG="nl_NL.UTF-8", LC_ALL="nl_NL.UTF-8", LANGUAGE="nl",
                   GSETTINGS_BACKEND="memory", GTK_A11Y="none", NO_AT_BRIDGE="1")
        self.process = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(HERE, "orca_speech.py"), self.log], env=env,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.folder, "orca.err"), "w"))
        self.read = 0

    def said(self):
        with open(self.log, encoding="utf-8", errors="replace") as log:
            return log.read()

    def since_mark(self):
        return self.said()[self.read:]

    def mark(self):
        self.read = len(self.said())

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def utterances(text):
    return [m.group(1) for m in re.finditer(r"^SPEECH OUTPUT: '(.*)'", text, re.M)]


def wait_for_phrases(orca, phrases, what):
    """Waits until everything said since the mark holds every phrase (a regular
    expression, matched without regard to case) in one utterance or across them."""
    end = time.monotonic() + WAIT_SECONDS
    while True:
        spoken = " | ".join(utterances(orca.since_mark()))
        missing = [p for p in phrases if not re.search(p, spoken, re.I)]
        if not missing:
            return spoken
        if time.monotonic() > end or orca.process.poll() is not None:
            raise CheckFailed("%s: Orca did not say %s; it said: %s" % (what, missing, spoken))
        time.sleep(0.1)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "80"] + list(names), check=True)


def step(orca, what, press, phrases, absent=()):
    orca.mark()
    press()
    if TRANSCRIPT:
        time.sleep(3)
        print("%-40s %s" % (what, " | ".join(utterances(orca.since_mark()))))
        return
    spoken = wait_for_phrases(orca, phrases, what)
    for phrase in absent:
        if re.search(phrase, spoken, re.I):
            raise CheckFailed("%s: Orca said %r: %s" % (what, phrase, spoken))


def main():
    orca = Orca()
    try:
        if not TRANSCRIPT:
            wait_for_phrases(orca, [r"."], "Orca starting")
        else:
            time.sleep(5)
        window = subprocess.run(["xdotool", "search", "--sync", "--name", "^" + TITLE + "$"],
                                capture_output=True, text=True, timeout=WAIT_SECONDS,
                                check=True).stdout.split()[0]
        for what, press, phrases, absent in STEPS(window):
            step(orca, what, press, phrases, absent)
        return 0
    except CheckFailed as failure:
        print("FAILED: %s" % failure)
        return 1
    finally:
        orca.stop()
        with open(os.path.join(orca.folder, "orca.err")) as errors:
            err = errors.read()
        if err.strip() and not TRANSCRIPT:
            print("Orca's errors:\n" + err[-3000:])


def STEPS(window):
    activate = lambda: subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
    return [
        ("window", activate, [TITLE], ()),
        ("page by Ctrl+Tab", lambda: keys("ctrl+Tab"), [r"Tijdzone"], ()),
        ("page by Ctrl+PgDn", lambda: keys("ctrl+Next"), [r"\bTijd\b"], ()),
        ("page by Ctrl+PgUp", lambda: keys("ctrl+Prior"), [r"Tijdzone"], ()),
        ("page by Left on the tabs", lambda: keys("Left"), [r"Datum en tijd"], ()),
        ("to the Internet page", lambda: keys("ctrl+shift+Tab"), [r"\bTijd\b"], ()),
        ("tab", lambda: keys("Tab"), [r"."], ()),
        ("tab", lambda: keys("Tab"), [r"."], ()),
        ("tab", lambda: keys("Tab"), [r"."], ()),
        ("sync now", lambda: keys("space"), [r"."], ()),
        ("back to date page", lambda: keys("ctrl+Tab"), [r"."], ()),
        ("tab", lambda: keys("Tab"), [r"."], ()),
        ("calendar down", lambda: keys("Down"), [r"."], ()),
        ("calendar right", lambda: keys("Right"), [r"."], ()),
        ("tab", lambda: keys("Tab"), [r"."], ()),
        ("month down", lambda: keys("Down"), [r"."], ()),
        ("tab", lambda: keys("Tab"), [r"."], ()),
        ("year up", lambda: keys("Up"), [r"."], ()),
        ("tab", lambda: keys("Tab"), [r"."], ()),
        ("hour up", lambda: keys("Up"), [r"."], ()),
        ("hour up", lambda: keys("Up"), [r"."], ()),
        ("tab", lambda: keys("Tab"), [r"."], ()),
        ("minute up", lambda: keys("Up"), [r"."], ()),
        ("type x", lambda: keys("x", "Tab"), [r"."], ()),
        ("close box", lambda: keys("space"), [r"."], ()),
    ]


if __name__ == "__main__":
    sys.exit(main())
