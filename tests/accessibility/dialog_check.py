#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads and works the running datum dialog through AT-SPI, as a screen reader does.

Started by desktop_session.py with the process id of datum, which runs with the
Dutch locale. Every step depends on the one before it; the first failure ends
the run with a message and a non-zero status. The dialog fills itself from the
clock, so the expected texts are computed from the date it shows.
"""
import datetime
import re
import sys
import time

import pyatspi
from gi.repository import GLib

WAIT_SECONDS = 30
TITLE = "Demo Eigenschappen voor Datum en tijd"
MONTHS = ["januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus",
          "september", "oktober", "november", "december"]


class CheckFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CheckFailed(message)


def pump(seconds):
    """Lets pending AT-SPI events reach their listeners."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_until(probe, what):
    end = time.monotonic() + WAIT_SECONDS
    while True:
        pump(0.05)
        result = probe()
        if result:
            return result
        if time.monotonic() > end:
            raise CheckFailed("timed out waiting for " + what)


def fresh(accessible):
    """The accessible with nothing remembered, so reads go to the application."""
    accessible.clearCache()
    return accessible


def name_of(accessible):
    return fresh(accessible).name


def caption_of(label):
    """A label's own text: a label read as part of the one before it has it as
    its description, the whole sentence being the first label's name."""
    label = fresh(label)
    return label.name or label.description


def text_of(accessible):
    return fresh(accessible).queryText().getText(0, -1)


def has_state(accessible, state):
    return fresh(accessible).getState().contains(state)


def find(root, role, name=None):
    found = pyatspi.findDescendant(
        root, lambda a: a is not None and a.getRole() == role and (name is None or a.name == name))
    check(found is not None, "no %s named %r" % (pyatspi.Role(role), name))
    return found


def do_action(accessible, action_name):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(action_name in names, "%r offers %r, not %r" % (accessible.name, names, action_name))
    action.doAction(names.index(action_name))


class Events:
    """Every event of the kinds a screen reader follows, as it arrives."""
    KINDS = ["object:property-change:accessible-name",
             "object:property-change:accessible-description",
             "object:property-change:accessible-value",
             "object:text-changed", "object:state-changed", "window:activate"]

    def __init__(self):
        self.seen = []
        for kind in self.KINDS:
            pyatspi.Registry.registerEventListener(self.seen.append, kind)

    def expect(self, kind, source, what):
        """Waits for an event of the kind from the source, seen since the last clear."""
        def matching():
            return next((event for event in self.seen if event.type.startswith(kind)
                         and (source is None or event.source == source)), None)
        return wait_until(matching, what)


def day_of(cell):
    """The day of a calendar cell, from the date it reads as."""
    match = re.search(r"\b(\d{1,2})\b", cell.name or "")
    return int(match.group(1)) if match else None


def sync_line_date(day, month, year):
    return "%d-%d-%d" % (day, month, year)


def last_sync(start):
    if start.day > 2:
        return start.day - 2, start.month, start.year
    if start.month == 1:
        return 28, 12, start.year - 1
    return 28, start.month - 1, start.year


def next_sync(start, days, after):
    """The next synchronisation: days ahead, or into the next month once past a day."""
    if start.day < after:
        return start.day + days, start.month, start.year
    if start.month == 12:
        return start.day - (after - 1), 1, start.year + 1
    return start.day - (after - 1), start.month + 1, start.year


class Dialog:
    def __init__(self, pid):
        self.today = datetime.date.today()
        self.app = wait_until(lambda: self.find_app(pid), "datum on the accessibility bus")
        self.window = wait_until(lambda: self.window_named(TITLE), "the dialog window")
        self.events = Events()
        tijd = [page for page in pyatspi.findAllDescendants(
            self.window, lambda a: a.getRole() == pyatspi.ROLE_PANEL and a.name == "Tijd")
            if any(child.getRole() == pyatspi.ROLE_LABEL for child in page)]
        check(len(tijd) == 1, "one page named Tijd holds labels")
        self.labels = [c for c in tijd[0] if c.getRole() == pyatspi.ROLE_LABEL]
        check([caption_of(self.labels[i]) for i in (0, 8, 11)]
              == ["Server:", "tijdsynchronisatie", " met "],
              "the labels of the Tijd page in their order")
        # The status reads whole from its first label, "De tijd is op".
        status = caption_of(self.labels[1])
        check(re.fullmatch(r"De tijd is op \S+ +\S+ met \S+ gesynchroniseerd\. "
                           r"Volgende synchronisatie: \S+ +\S+", status)
              or "Label4" in status, "the status reads whole, not %r" % status)
        self.label12, self.label4 = self.labels[9], self.labels[10]
        self.hours = find(self.window, pyatspi.ROLE_SPIN_BUTTON, "uren")
        self.minutes = find(self.window, pyatspi.ROLE_SPIN_BUTTON, "minuten")
        self.seconds = find(self.window, pyatspi.ROLE_SPIN_BUTTON, "seconden")
        self.month_box = find(self.window, pyatspi.ROLE_TEXT, "maand")
        self.year_field = find(self.window, pyatspi.ROLE_SPIN_BUTTON, "jaar")
        self.calendar = find(self.window, pyatspi.ROLE_PANEL, "kalender")
        self.spin_button = find(self.window, pyatspi.ROLE_PANEL, "tijd aanpassen")

    @staticmethod
    def find_app(pid):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == pid and app.childCount > 0:
                return app
        return None

    def window_named(self, title):
        for window in fresh(self.app):
            if window is not None and window.name == title:
                return window
        return None

    def selected_cell(self):
        cells = [c for c in fresh(self.calendar) if has_state(c, pyatspi.STATE_SELECTED)]
        check(len(cells) == 1, "one selected day in the calendar, not %d" % len(cells))
        return cells[0]

    def cell(self, day):
        found = pyatspi.findDescendant(self.calendar, lambda a: a is not None and a.getRole()
                                       == pyatspi.ROLE_TABLE_CELL and day_of(a) == day)
        check(found is not None, "no cell for day %d" % day)
        return found

    def button(self, name, root=None):
        return find(root or self.window, pyatspi.ROLE_PUSH_BUTTON, name)

    def shown_month(self):
        return fresh(self.calendar).description


def read_the_filled_dialog(d):
    """After activation: the labels, time fields, month box, year field and calendar agree."""
    try:
        wait_until(lambda: caption_of(d.label4) != "Label4", "the activation to fill Label4")
    except CheckFailed as failure:
        active = has_state(d.window, pyatspi.STATE_ACTIVE)
        raise CheckFailed("%s; the window is %sactive" % (failure, "" if active else "not ")) from None
    month, year = text_of(d.month_box), text_of(d.year_field)
    check(month in MONTHS, "the month box shows a month name, not %r" % month)
    check(re.fullmatch(r"\d{4}", year), "the year field shows a year, not %r" % year)
    check(d.year_field.queryValue().currentValue == int(year), "the year field's value is its text")
    check(d.shown_month() == "%s %s" % (month, year),
          "the calendar shows %r, the boxes %s %s" % (d.shown_month(), month, year))
    day = day_of(d.selected_cell())
    check(re.fullmatch(r"\w+dag %d %s %s, geselecteerd" % (day, month, year),
                       d.selected_cell().name),
          "the chosen day reads as a whole date and chosen, not %r" % d.selected_cell().name)
    check(d.calendar.queryValue().currentValue == day, "the calendar's value is the selected day")
    start = datetime.date(int(year), MONTHS.index(month) + 1, day)
    check(start in (d.today, d.today - datetime.timedelta(days=1)),
          "the dialog shows its start date %s, the clock says %s" % (start, d.today))
    d.start = start

    clock = [int(text_of(field)) for field in (d.hours, d.minutes, d.seconds)]
    for label, expected in ((d.label4, last_sync(start)), (d.label12, next_sync(start, 5, 24))):
        text = caption_of(label)
        match = re.fullmatch(r"(\d+-\d+-\d+)  (\d{1,2}):(\d\d):(\d\d)", text)
        check(match, "a synchronisation line, not %r" % text)
        check(match.group(1) == sync_line_date(*expected), "%r dates %s" % (text, expected))
        shown = [int(match.group(i)) for i in (2, 3, 4)]
        check(shown == clock, "%r shows the time of the fields %s" % (text, clock))
    for field in (d.hours, d.minutes, d.seconds):
        check(fresh(field).queryEditableText() is not None, "%s can be edited" % field.name)
    colons = [c for c in fresh(d.hours.parent) if c.name == ":"]
    check(len(colons) == 2 and all(text_of(c) == ":" and has_state(c, pyatspi.STATE_READ_ONLY)
                                   and c.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)
                                   and not has_state(c, pyatspi.STATE_FOCUSABLE)
                                   and not has_state(c, pyatspi.STATE_EDITABLE) for c in colons),
          "the two colons are read-only text, not fields")


def step_a_time_field(d):
    """The spin button's arrows press like clicks, leave the focus in the field and step it."""
    minutes = int(text_of(d.minutes))
    check(fresh(d.minutes).queryComponent().grabFocus(), "the minutes field takes the focus")
    wait_until(lambda: has_state(d.minutes, pyatspi.STATE_FOCUSED), "the focus in the minutes")
    for arrow, expected in (("omhoog", (minutes + 1) % 60), ("omlaag", minutes)):
        d.events.seen.clear()
        do_action(d.button(arrow, d.spin_button), "Press")
        d.events.expect("object:text-changed", d.minutes, "the stepped minutes announced")
        wait_until(lambda: text_of(d.minutes) == str(expected),
                   "%s to make the minutes %d" % (arrow, expected))
        check(has_state(d.minutes, pyatspi.STATE_FOCUSED), "the minutes field keeps the focus")


def month_with_31_days(d):
    """A month of 31 days other than the one the dialog opened on, whatever today's date."""
    return "maart" if text_of(d.month_box) == "januari" else "januari"


def move_the_calendar(d):
    """A month typed into the month box moves the calendar, announced; a pressed cell selects."""
    d.target_month = month_with_31_days(d)
    d.events.seen.clear()
    fresh(d.month_box).queryEditableText().setTextContents(d.target_month)
    d.events.expect("object:property-change:accessible-description", d.calendar,
                    "the calendar's new month announced")
    year = text_of(d.year_field)
    check(d.shown_month() == d.target_month + " " + year, "the calendar shows %r" % d.shown_month())
    do_action(d.cell(31), "Press")
    d.events.expect("object:state-changed:selected", None, "the new selection announced")
    wait_until(lambda: day_of(d.selected_cell()) == 31, "day 31 selected")
    check(has_state(d.calendar, pyatspi.STATE_FOCUSED), "a pressed cell focuses the calendar")

    d.events.seen.clear()
    d.year_field.queryValue().currentValue = int(year) + 2
    d.events.expect("object:property-change:accessible-value", d.year_field,
                    "the year field's new value announced")
    d.events.expect("object:property-change:accessible-description", d.calendar,
                    "the calendar's new year announced")
    check(d.shown_month() == "%s %d" % (d.target_month, int(year) + 2), "the year moved the calendar")


def refuse_a_date(d):
    """31 februari is refused with the error box, announced as an alert with its text."""
    d.events.seen.clear()
    fresh(d.month_box).queryEditableText().setTextContents("februari")
    box = wait_until(lambda: next((w for w in fresh(d.app) if w is not None
                                   and w.getRole() == pyatspi.ROLE_ALERT), None),
                     "the error box")
    d.events.expect("window:activate", box, "the error box activated")
    texts = [a.name for a in pyatspi.findAllDescendants(
        box, lambda a: a.getRole() == pyatspi.ROLE_LABEL and a.name)]
    check("Invalid argument to date encode." in texts, "the error box says %r" % texts)
    # Under the box the dialog's controls are unavailable, as in a disabled window.
    controls = {"OK": d.button("OK"), "the month box": d.month_box, "the calendar": d.calendar}
    # A reader that keeps states hears of the change.
    d.events.expect("object:state-changed:enabled", controls["OK"], "OK's state change announced")
    for name, control in controls.items():
        check(not has_state(control, pyatspi.STATE_ENABLED)
              and not has_state(control, pyatspi.STATE_FOCUSABLE),
              "%s is unavailable while the error box is up" % name)
    d.events.seen.clear()
    do_action(d.button("OK", box), "Press")
    wait_until(lambda: all(w is None or w.getRole() != pyatspi.ROLE_ALERT for w in fresh(d.app)),
               "the error box to close")
    d.events.expect("object:state-changed:enabled", controls["OK"],
                    "OK's state change announced as the box closes")
    for name, control in controls.items():
        check(has_state(control, pyatspi.STATE_ENABLED) and has_state(control, pyatspi.STATE_FOCUSABLE),
              "%s is available again after the error box" % name)
    check(d.shown_month().startswith(d.target_month + " "), "the refused month left the calendar alone")
    check(day_of(d.selected_cell()) == 31, "and its day")
    check(text_of(d.month_box) == "februari", "the month box keeps what was typed")


def synchronise_now(d):
    """Nu synchroniseren rewrites Label4 and Label12, and says so."""
    do_action(find(d.window, pyatspi.ROLE_PAGE_TAB, "Tijd"), "Press")
    wait_until(lambda: has_state(d.label4, pyatspi.STATE_SHOWING), "the Tijd page shown")
    before = caption_of(d.label4)
    d.events.seen.clear()
    do_action(d.button("Nu synchroniseren"), "Press")
    d.events.expect("object:property-change:accessible-name", d.label4, "Label4 announced")
    after = caption_of(d.label4)
    check(after != before and re.search(r"\d{1,2}:\d\d:\d\d$", after),
          "Label4 shows the moment of synchronising, not %r" % after)
    text = caption_of(d.label12)
    expected = sync_line_date(*next_sync(d.start, 7, 21))
    check(text.startswith(expected + "  "), "Label12 %r dates %s" % (text, expected))


def grey_the_page(d):
    """The check box greys the page and disables the button; both are announced."""
    check_box = find(d.window, pyatspi.ROLE_CHECK_BOX,
                     "Klok automatisch met een tijdserver op het Internet synchroniseren")
    sync_button = d.button("Nu synchroniseren")
    server_label, notice = d.labels[0], d.labels[5]
    for checked in (False, True):
        d.events.seen.clear()
        do_action(check_box, "Toggle")
        d.events.expect("object:state-changed:enabled", d.label4, "Label4's look announced")
        wait_until(lambda: has_state(check_box, pyatspi.STATE_CHECKED) == checked,
                   "the check box %s" % ("checked" if checked else "cleared"))
        for label in (d.label4, d.label12, server_label):
            check(has_state(label, pyatspi.STATE_ENABLED) == checked,
                  "%r %s" % (label.name, "enabled" if checked else "greyed"))
        check(has_state(notice, pyatspi.STATE_ENABLED), "the notice text is never greyed")
        check(has_state(sync_button, pyatspi.STATE_SENSITIVE) == checked,
              "Nu synchroniseren %s" % ("enabled" if checked else "disabled"))
        check(has_state(d.button("OK"), pyatspi.STATE_FOCUSED), "the focus went to OK")


def main():
    d = Dialog(int(sys.argv[1]))
    steps = [read_the_filled_dialog, step_a_time_field, move_the_calendar, refuse_a_date,
             synchronise_now, grey_the_page]
    for step in steps:
        try:
            step(d)
        except (CheckFailed, GLib.Error) as failure:
            print("FAILED %s: %s" % (step.__name__, failure))
            return 1
        print("ok %s" % step.__name__)
    do_action(d.button("OK"), "Press")
    return 0


if __name__ == "__main__":
    sys.exit(main())
