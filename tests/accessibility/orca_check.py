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
import datetime
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

import dialog_check as atspi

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
    print("%-28s %s" % (what, spoken))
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
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
        for what, press, phrases, absent in STEPS(window):
            step(orca, what, press, phrases, absent)
        close_dialog(orca)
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
        shutil.rmtree(orca.folder, ignore_errors=True)


DAYS = ["maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag", "zondag"]
MONTHS = ["januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus",
          "september", "oktober", "november", "december"]


# A push button's role: "drukknop" in Orca 43, "knop" in Orca 48.
BUTTON = r"(?:druk)?knop\b"
# A notice's role before its text: one utterance in Orca 43, two in Orca 48.
NOTICE = r"melding (?:\| )?"


def orca_release():
    from orca import orca_platform
    return int(orca_platform.version.split(".")[0])


# Entering the calendar: its name, then the chosen day. Orca 48 never speaks
# the surroundings of a focused table cell, in any program: its speech
# generator builds them ("kalender" among them) and then overwrites them with
# the cell's row header. The calendar's name is read through AT-SPI by
# dialog_check.py, on every release.
CALENDAR = [r"kalender"] if orca_release() < 48 else []

# "De tijd is op 14-12-2026  13:05:09 met ntp.time.nl gesynchroniseerd.
# Volgende synchronisatie: 21-12-2026  13:05:09"
MOMENT = r"\d{1,2}-\d{1,2}-\d{4} +\d{1,2}:\d\d:\d\d"
STATUS = (r"De tijd is op %s met \S+ gesynchroniseerd\. Volgende synchronisatie: %s"
          % (MOMENT, MOMENT))


def spoken_date(date):
    return "%s %d %s %d" % (DAYS[date.weekday()], date.day, MONTHS[date.month - 1], date.year)


def chosen(date):
    return spoken_date(date) + ", geselecteerd"


def row_mates(date):
    """The other days of the month in the calendar row of `date` (weeks start on Monday)."""
    monday = date - datetime.timedelta(days=date.weekday())
    days = (monday + datetime.timedelta(days=i) for i in range(7))
    return [spoken_date(d) for d in days if d != date and d.month == date.month]


def shown_date_and_hour(window):
    """The date and hour the dialog filled itself with, read from the dialog: the
    clock may have moved on to another day or hour since it was read."""
    pid = int(subprocess.run(["xdotool", "getwindowpid", window], capture_output=True,
                             text=True, timeout=WAIT_SECONDS, check=True).stdout)
    app = atspi.wait_until(lambda: atspi.Dialog.find_app(pid), "datum on the accessibility bus")
    frame = atspi.wait_until(lambda: next((w for w in atspi.fresh(app)
                                           if w is not None and w.name == TITLE), None),
                             "the dialog window")
    calendar = atspi.find(frame, pyatspi.ROLE_PANEL, "kalender")
    chosen_day = next(atspi.day_of(c) for c in atspi.fresh(calendar)
                      if atspi.has_state(c, pyatspi.STATE_SELECTED))
    month = MONTHS.index(atspi.text_of(atspi.find(frame, pyatspi.ROLE_TEXT, "maand"))) + 1
    year = int(atspi.text_of(atspi.find(frame, pyatspi.ROLE_SPIN_BUTTON, "jaar")))
    hour = int(atspi.text_of(atspi.find(frame, pyatspi.ROLE_SPIN_BUTTON, "uren")))
    return datetime.date(year, month, chosen_day), hour


def day_move(date):
    """The key that moves the calendar a day within its row and month, and the day."""
    for key, offset in (("Right", 1), ("Left", -1)):
        other = date + datetime.timedelta(days=offset)
        if other.month == date.month and other.isocalendar()[1] == date.isocalendar()[1]:
            return key, other
    return None


def week_move(date):
    """The key that moves the calendar a week within its month, and the day."""
    for key, offset in (("Up", -7), ("Down", 7)):
        other = date + datetime.timedelta(days=offset)
        if other.month == date.month:
            return key, other
    raise AssertionError(f"no week step from {date}")


def calendar_moves(today):
    """(name, key, day reached) for a day's and a week's step from today, in an
    order that every month allows."""
    day = day_move(today)
    if day is not None:
        week = week_move(day[1])
        return [("next day", *day), ("a week on", *week)]
    week = week_move(today)
    day = day_move(week[1])
    return [("a week on", *week), ("next day", *day)]


def STEPS(window):
    """The steps, from the dialog as it opens on today's date and time."""
    today, hour = shown_date_and_hour(window)
    # A day and a week away, in the same month: the calendar moves within a
    # row (weeks start on Monday) and never wraps to the next or previous one,
    # so from the first of a month that is a Sunday, alone in its row, the
    # week is stepped first.
    moves = calendar_moves(today)
    month_key, month = ("Down", today.month + 1) if today.month < 12 else ("Up", 11)
    year = today.year
    return [
        # The page tabs, on every way of switching pages.
        ("page by Ctrl+Tab", lambda: keys("ctrl+Tab"), [r"\bTijdzone pagina-tabblad"], ()),
        ("page by Ctrl+PgDn", lambda: keys("ctrl+Next"), [r"\bTijd pagina-tabblad"], ()),
        ("page by Ctrl+PgUp", lambda: keys("ctrl+Prior"), [r"\bTijdzone pagina-tabblad"], ()),
        ("page by Left on the tabs", lambda: keys("Left"), [r"Datum en tijd pagina-tabblad"], ()),
        # The calendar says the chosen day, whole and chosen, as a cell, not
        # its row nor its column's header. (Orca 43 speaks no selected state
        # for a focused cell: the day's name says it.)
        ("calendar", lambda: keys("Tab"), CALENDAR + [chosen(today)], row_mates(today)),
        *((name, lambda key=key: keys(key), [chosen(date)],
           row_mates(date) + ([r"kolomtitel"] if name == "next day" else []))
          for name, key, date in moves),
        # The boxes by their names, then their values.
        ("month box", lambda: keys("Tab"), [r"\bmaand\b.*keuzemenu"], ()),
        ("month step", lambda: keys(month_key), [MONTHS[month - 1]], ()),
        ("year", lambda: keys("Tab"), [r"\bjaar\b.*%d" % year], ()),
        ("year step", lambda: keys("Up"), [str(year + 1)], ()),
        # The time's fields as named spin buttons, every step heard.
        ("hours", lambda: keys("Tab"), [r"\buren\b.*omhoog/omlaag-knop"], ()),
        ("hour step", lambda: keys("Up"), [r"\b0?%d\b" % ((hour + 1) % 24)], ()),
        ("second hour step", lambda: keys("Up"), [r"\b0?%d\b" % ((hour + 2) % 24)], ()),
        ("minutes", lambda: keys("Tab"), [r"\bminuten\b.*omhoog/omlaag-knop"], ()),
        # The error box, and the field again once it is closed.
        ("error box", lambda: keys("shift+Tab", "ctrl+a", "x", "Up"),
         [r"is not a valid integer value", r"\bOK\b"], ()),
        ("box closed", lambda: keys("space"), [r"\buren\b"], ()),
        # The Internet time page: its sentences whole, in reading order.
        ("to the Internet page", lambda: keys("ctrl+Tab", "ctrl+Tab"), [r"\bTijd pagina-tabblad"],
         ()),
        ("into the page", lambda: keys("Tab"),
         [STATUS, r"De klok kan alleen gelijk worden gezet als de computer met het Internet in "
                  r"verbinding staat\. Raadpleeg Help en ondersteuning voor meer informatie over "
                  r"tijdsynchronisatie"], ()),
        ("server box", lambda: keys("Tab"), [r"\bserver\b.*keuzemenu"], ()),
        ("sync button", lambda: keys("Tab"), [r"Nu synchroniseren " + BUTTON, STATUS], ()),
        # The new status is told as a notice, the button not read again.
        ("synchronise", lambda: keys("space"), [NOTICE + STATUS], [BUTTON]),
    ]


def close_dialog(orca):
    """Space on the synchronisation check box moves the focus to "OK", whose
    Enter ends the program. (Orca 43 drops the box's new state: Qt tells it
    once the focus has moved on, and Orca takes a telling before that for a
    duplicate of that one.)"""
    orca.mark()
    keys("shift+Tab", "shift+Tab")
    wait_for_phrases(orca, [r"aankruisvakje"], "back to the check box")
    step(orca, "check box", lambda: keys("space"), [r"\bOK " + BUTTON])
    # A page turned from outside the page control is told; the focus stays
    # on "OK", so that Enter then ends the program.
    step(orca, "page from OK", lambda: keys("ctrl+Tab"), [NOTICE + r"Datum en tijd"])
    step(orca, "back from OK", lambda: keys("ctrl+Prior"), [NOTICE + r"Tijd\b"])
    keys("Return")


if __name__ == "__main__":
    sys.exit(main())
