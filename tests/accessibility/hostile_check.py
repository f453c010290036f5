#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A hostile client of the accessibility bus: raw D-Bus calls on the running dialog.

Started by desktop_session.py with the process id of datum. It speaks to the
program as any program of the session can, without a toolkit in between: edge
and missing arguments on every interface of every object, the calls that
crashed or froze Qt's bridge, what the error box must hold, and a flood. After
every batch the program answers within ANSWER_SECONDS and its tree is
consistent: every child is at its index in its parent and names that parent.
The first failure ends the run with a message and a non-zero status.
"""
import sys
import time

from gi.repository import Gio, GLib

INT_MIN, INT_MAX = -2**31, 2**31 - 1
UINT_MAX = 2**32 - 1
ANSWER_SECONDS = 2
WAIT_SECONDS = 30
# A hang detector for a whole batch, never a measure of speed.
BATCH_SECONDS = 120
TITLE = "Demo Eigenschappen voor Datum en tijd"
ROOT = "/org/a11y/atspi/accessible/root"
NULL = "/org/a11y/atspi/null"
ATSPI = "org.a11y.atspi."
PROPERTIES = "org.freedesktop.DBus.Properties"

# The methods of AT-SPI the bridge serves, by interface, with their signatures.
METHODS = {
    "Accessible": {"GetChildAtIndex": "i", "GetChildren": "", "GetIndexInParent": "",
                   "GetRelationSet": "", "GetRole": "", "GetRoleName": "",
                   "GetLocalizedRoleName": "", "GetState": "", "GetAttributes": "",
                   "GetApplication": "", "GetInterfaces": ""},
    "Application": {"GetLocale": "u"},
    "Component": {"Contains": "iiu", "GetAccessibleAtPoint": "iiu", "GetExtents": "u",
                  "GetPosition": "u", "GetSize": "", "GetLayer": "", "GetMDIZOrder": "",
                  "GetAlpha": "", "SetExtents": "iiiiu", "SetPosition": "iiu", "SetSize": "ii"},
    "Action": {"GetDescription": "i", "GetName": "i", "GetKeyBinding": "i", "GetActions": "",
               "DoAction": "i"},
    "Text": {"AddSelection": "ii", "GetAttributeRun": "ib", "GetAttributeValue": "is",
             "GetAttributes": "i", "GetBoundedRanges": "iiiiuuu", "GetCharacterAtOffset": "i",
             "GetCharacterExtents": "iu", "GetDefaultAttributeSet": "",
             "GetDefaultAttributes": "", "GetNSelections": "", "GetOffsetAtPoint": "iiu",
             "GetRangeExtents": "iiu", "GetSelection": "i", "GetText": "ii",
             "GetTextAfterOffset": "iu", "GetTextAtOffset": "iu", "GetTextBeforeOffset": "iu",
             "RemoveSelection": "i", "SetCaretOffset": "i", "SetSelection": "iii"},
    "EditableText": {"SetTextContents": "s", "InsertText": "isi", "CopyText": "ii",
                     "CutText": "ii", "DeleteText": "ii", "PasteText": "i"},
    "Value": {"SetCurrentValue": "d"},
    "Table": {"GetAccessibleAt": "ii", "GetIndexAt": "ii", "GetRowAtIndex": "i",
              "GetColumnAtIndex": "i", "GetRowDescription": "i", "GetColumnDescription": "i",
              "GetRowExtentAt": "ii", "GetColumnExtentAt": "ii", "GetRowHeader": "i",
              "GetColumnHeader": "i", "GetSelectedRows": "", "GetSelectedColumns": "",
              "IsRowSelected": "i", "IsColumnSelected": "i", "IsSelected": "ii",
              "AddRowSelection": "i", "AddColumnSelection": "i", "RemoveRowSelection": "i",
              "RemoveColumnSelection": "i", "GetRowColumnExtentsAtIndex": "i"},
    "TableCell": {"GetRowColumnSpan": ""},
}
PROPERTY_NAMES = {
    "Accessible": ["Name", "Description", "Parent", "ChildCount"],
    "Application": ["ToolkitName", "Version", "Id"],
    "Action": ["NActions"],
    "Text": ["CaretOffset", "CharacterCount"],
    "Value": ["MinimumValue", "MaximumValue", "MinimumIncrement", "CurrentValue"],
    "Table": ["NRows", "NColumns", "Caption", "Summary", "NSelectedRows", "NSelectedColumns"],
    "TableCell": ["ColumnSpan", "Position", "RowSpan", "Table"],
}
# Calls that change the dialog, made in the edge batch only with arguments
# that must change nothing: on an object without the interface, or out of range.
CHANGING = {("Action", "DoAction"), ("Value", "SetCurrentValue"), ("Table", "AddRowSelection"),
            ("Table", "AddColumnSelection"), ("Table", "RemoveRowSelection"),
            ("Table", "RemoveColumnSelection")}
EDGE_INTS = [INT_MIN, -1, 0, 1, 12, 99, INT_MAX]
EDGE_UINTS = [0, 2, 3, 99, UINT_MAX]


class CheckFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CheckFailed(message)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_until(probe, what, seconds=WAIT_SECONDS):
    end = time.monotonic() + seconds
    while True:
        pump()
        result = probe()
        if result:
            return result
        if time.monotonic() > end:
            raise CheckFailed("timed out waiting for " + what)
        time.sleep(0.05)


def accessibility_bus():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000,
                                None).unpack()[0]
    flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
             | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    return Gio.DBusConnection.new_for_address_sync(address, flags, None, None)


class Client:
    def __init__(self, pid):
        self.bus = accessibility_bus()
        self.name = None
        self.name = wait_until(lambda: self.find_app(pid), "datum on the accessibility bus")

    def find_app(self, pid):
        try:
            apps = self.bus.call_sync("org.a11y.atspi.Registry", ROOT, ATSPI + "Accessible",
                                      "GetChildren", None, None, Gio.DBusCallFlags.NONE, 5000,
                                      None).unpack()[0]
        except GLib.Error:
            return None
        for name, _ in apps:
            try:
                owner = self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                           GLib.Variant("(s)", (name,)), None,
                                           Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
            except GLib.Error:
                continue
            if owner == pid:
                self.name = name
                if self.children(ROOT, quiet=True):
                    return name
        return None

    def call(self, path, interface, member, signature="", args=(), timeout=ANSWER_SECONDS):
        """The reply's values, or the GLib.Error the program answered with."""
        parameters = GLib.Variant("(%s)" % signature, tuple(args)) if signature else None
        try:
            reply = self.bus.call_sync(self.name, path, interface, member, parameters, None,
                                       Gio.DBusCallFlags.NONE, int(timeout * 1000), None)
        except GLib.Error as error:
            if error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT):
                raise CheckFailed("%s.%s on %s: no answer within %s s"
                                  % (interface, member, path, timeout))
            if "NoReply" in str(error) or "ServiceUnknown" in str(error) or \
                    "disconnected" in str(error).lower():
                raise CheckFailed("%s.%s%r on %s: the program is gone (%s)"
                                  % (interface, member, tuple(args), path, error.message))
            return error
        return reply.unpack() if reply is not None else ()

    def atspi(self, path, interface, member, signature="", *args):
        return self.call(path, ATSPI + interface, member, signature, args)

    def get(self, path, interface, name):
        reply = self.call(path, PROPERTIES, "Get", "ss", (ATSPI + interface, name))
        check(not isinstance(reply, GLib.Error), "%s.%s of %s: %s" % (interface, name, path, reply))
        return reply[0]

    def set(self, path, interface, name, value):
        return self.call(path, PROPERTIES, "Set", "ssv", (ATSPI + interface, name, value))

    def children(self, path, quiet=False):
        reply = self.atspi(path, "Accessible", "GetChildren")
        if isinstance(reply, GLib.Error):
            if quiet:
                return []
            raise CheckFailed("GetChildren on %s: %s" % (path, reply.message))
        return [child for _, child in reply[0]]

    def role(self, path):
        """The role's name; none for an object gone since it was listed (a closed box)."""
        reply = self.atspi(path, "Accessible", "GetRoleName")
        return None if isinstance(reply, GLib.Error) else reply[0]

    def interfaces(self, path):
        return [name[len(ATSPI):] for name in self.atspi(path, "Accessible", "GetInterfaces")[0]]

    def walk(self):
        """Every object under the application, checked as it is found: each
        child at its index in its parent, naming it as its parent."""
        found = []
        pending = [ROOT]
        while pending:
            path = pending.pop()
            children = self.children(path)
            for index, child in enumerate(children):
                check(child != NULL, "child %d of %s is missing" % (index, path))
                parent = self.get(child, "Accessible", "Parent")[1]
                check(parent == path, "%s names %s as its parent, not %s" % (child, parent, path))
                at = self.atspi(child, "Accessible", "GetIndexInParent")[0]
                check(at == index, "%s says it is child %d of %s, not %d" % (child, at, path, index))
                found.append(child)
                pending.append(child)
        return found

    def find(self, objects, role, name=None):
        for path in objects:
            if self.role(path) == role and (name is None
                                            or self.get(path, "Accessible", "Name") == name):
                return path
        raise CheckFailed("no %s named %r" % (role, name))

    def healthy(self, batch):
        """Answers within ANSWER_SECONDS, and the tree is consistent."""
        self.atspi(ROOT, "Accessible", "GetRole")
        objects = self.walk()
        check(len(objects) > 50, "after %s the tree has only %d objects" % (batch, len(objects)))
        return objects

    def windows(self):
        return {path: self.role(path) for path in self.children(ROOT)}


def arguments_for(signature):
    """Edge arguments for a signature: each edge value in every place."""
    samples = {"i": EDGE_INTS, "u": EDGE_UINTS, "s": ["", "x" * 1000], "b": [True, False],
               "d": [float("nan"), -1e300, 0.0, 1e300]}
    width = max(len(samples[kind]) for kind in signature)
    return [tuple(samples[kind][i % len(samples[kind])] for kind in signature)
            for i in range(width)]


def edge_arguments(client, objects):
    """Every method of every interface of every object, with edge arguments,
    and every interface's methods on the objects that do not have it."""
    calls = 0
    for path in objects:
        has = client.interfaces(path)
        for interface, methods in METHODS.items():
            for member, signature in methods.items():
                if not signature:
                    if interface in has and (interface, member) not in CHANGING:
                        client.atspi(path, interface, member)
                        calls += 1
                    continue
                for args in arguments_for(signature):
                    changing = (interface, member) in CHANGING or interface == "EditableText"
                    if changing and interface in has and not out_of_range(member, args):
                        continue
                    client.call(path, ATSPI + interface, member, signature, args)
                    calls += 1
    return calls


def out_of_range(member, args):
    """Arguments of a changing call that address nothing there is."""
    return member in ("DoAction", "AddRowSelection", "AddColumnSelection") and \
        (args[0] < 0 or args[0] > 1000)


def missing_arguments(client, objects):
    """Every method with arguments sent with none and with arguments of the
    wrong type, every property asked of every interface, GetAll included."""
    for path in objects:
        for interface, methods in METHODS.items():
            for member, signature in methods.items():
                if not signature:
                    continue
                wrong = [("", ()), ("i", (1,)) if signature == "s" else ("s", ("1",))]
                if len(signature) > 1:
                    wrong.append((signature[:-1], arguments_for(signature[:-1])[1]))
                    wrong.append((signature + "i", arguments_for(signature + "i")[1]))
                for wrong_signature, wrong_args in wrong:
                    reply = client.call(path, ATSPI + interface, member, wrong_signature,
                                        wrong_args)
                    check(isinstance(reply, GLib.Error),
                          "%s.%s%r on %s was taken" % (interface, member, wrong_args, path))
        for interface in list(METHODS) + ["Nothing"]:
            client.call(path, PROPERTIES, "GetAll", "s", (ATSPI + interface,))
            for name in PROPERTY_NAMES.get(interface, ["Name"]):
                client.call(path, PROPERTIES, "Get", "ss", (ATSPI + interface, name))
                client.call(path, PROPERTIES, "Get", "s", (ATSPI + interface,))
        client.call(path, PROPERTIES, "GetAll", "")
        client.call(path, PROPERTIES, "Get", "")
        client.call(path, PROPERTIES, "Set", "ss", (ATSPI + "Value", "CurrentValue"))


class Dialog:
    def __init__(self, client):
        self.client = client
        wait_until(self.filled, "the filled dialog")

    def filled(self):
        client = self.client
        try:
            objects = client.walk()
            self.hours = client.find(objects, "spin box", "uren")
        except CheckFailed:
            return False
        self.minutes = client.find(objects, "spin box", "minuten")
        self.year = client.find(objects, "spin box", "jaar")
        self.month_box = client.find(objects, "text", "maand")
        self.calendar = client.find(objects, "panel", "kalender")
        april = client.find(objects, "list item", "april")
        self.month_list = client.get(april, "Accessible", "Parent")[1]
        self.ok = client.find(objects, "push button", "OK")
        return True

    def value(self, path):
        return self.client.get(path, "Value", "CurrentValue")

    def text(self, path):
        return self.client.atspi(path, "Text", "GetText", "ii", 0, -1)[0]

    def state(self):
        return (self.text(self.hours), self.text(self.minutes), self.text(self.year),
                self.text(self.month_box), self.value(self.calendar))

    def error_box(self):
        return next((path for path, role in self.client.windows().items() if role == "alert message"),
                    None)

    def action(self, path, name):
        actions = [action[0] for action in self.client.atspi(path, "Action", "GetActions")[0]]
        check(name in actions, "%s offers %s, not %s" % (path, actions, name))
        return actions.index(name)

    def close_error_box(self):
        box = wait_until(self.error_box, "the error box")
        ok = self.client.find(self.client.children(box) + self.descendants(box), "push button",
                              "OK")
        self.client.atspi(ok, "Action", "DoAction", "i", self.action(ok, "Press"))
        wait_until(lambda: self.error_box() is None, "the error box to close")

    def descendants(self, path):
        found = []
        for child in self.client.children(path):
            found += [child] + self.descendants(child)
        return found


def crashing_calls(client, d):
    """The calls that crashed or froze Qt 6.4's bridge: each is answered, the
    malformed ones with an error, and none changes the dialog."""
    before = d.state()
    cell = client.children(d.calendar)[10]
    item = client.children(d.month_list)[0] if client.children(d.month_list) else cell
    calls = [
        (d.calendar, PROPERTIES, "GetAll", "s", (ATSPI + "Accessible",)),
        (d.hours, ATSPI + "Text", "GetRangeExtents", "iiu", (0, INT_MAX, 0)),
        (d.hours, ATSPI + "Text", "GetText", "ii", (INT_MIN, 1)),
        (d.hours, ATSPI + "Text", "SetSelection", "iii", (0, INT_MIN, 1)),
        (d.calendar, ATSPI + "Table", "IsSelected", "ii", (-1, 0)),
        (d.calendar, ATSPI + "Table", "GetColumnExtentAt", "ii", (99, 99)),
        (d.calendar, ATSPI + "Table", "GetRowColumnExtentsAtIndex", "i", (-8,)),
        (d.month_list, ATSPI + "Table", "GetRowExtentAt", "ii", (12, 0)),
        (d.month_list, ATSPI + "Table", "GetRowHeader", "i", (INT_MAX,)),
        (cell, ATSPI + "Table", "GetNRows", "", ()),
        (cell, PROPERTIES, "Get", "ss", (ATSPI + "Table", "NRows")),
        (item, ATSPI + "Table", "GetSelectedRows", "", ()),
        (d.calendar, ATSPI + "EditableText", "CutText", "ii", (0, INT_MIN)),
        (d.calendar, ATSPI + "EditableText", "DeleteText", "ii", (0, INT_MIN)),
        (d.year, ATSPI + "Value", "SetCurrentValue", "", ()),
        # Objects there are not, to the calls answered before the bridge.
        ("/org/a11y/atspi/accessible/1", ATSPI + "EditableText", "InsertText", "isi",
         (0, "1", 2000)),
        ("/org/a11y/atspi/accessible/1", ATSPI + "Value", "SetCurrentValue", "d", (1.0,)),
        ("/org/a11y/atspi/accessible/x", ATSPI + "EditableText", "InsertText", "isi",
         (0, "1", 1)),
    ]
    for path, interface, member, signature, args in calls:
        client.call(path, interface, member, signature, args)
    check(d.state() == before, "the calls changed the dialog: %r, then %r" % (before, d.state()))
    # A length beyond the text sent inserts the text sent, no more.
    hours = d.text(d.hours)
    client.atspi(d.hours, "EditableText", "InsertText", "isi", 0, "1", 2000)
    wait_until(lambda: d.text(d.hours) != hours, "the inserted text")
    check(d.text(d.hours) == "1" + hours,
          "InsertText(0, '1', 2000) made %r of %r" % (d.text(d.hours), hours))
    client.atspi(d.hours, "EditableText", "SetTextContents", "s", hours)
    wait_until(lambda: d.text(d.hours) == hours, "the hours back")


def modal_rules(client, d):
    """While the error box is up nothing changes the dialog, and what was
    queued just before it opened is dropped."""
    before = d.state()
    hours = d.text(d.hours)
    minutes = d.text(d.minutes)
    increase = d.action(d.hours, "Increase")
    # Sent at once: the first two bring up the box when they run ("x" in the
    # hours, then Up), the rest were queued before it opened.
    pending = []
    for path, interface, member, signature, args in [
            (d.hours, "EditableText", "SetTextContents", "s", ("x",)),
            (d.hours, "Action", "DoAction", "i", (increase,)),
            (d.minutes, "Value", "SetCurrentValue", "d", (42,)),
            (d.year, "Value", "SetCurrentValue", "d", (2025,)),
            (d.calendar, "Value", "SetCurrentValue", "d", (15,))]:
        pending.append(send_async(client, path, ATSPI + interface, member, signature, args))
    wait_until(lambda: all(done for done in pending_states(pending)), "the calls' answers")
    box = wait_until(d.error_box, "the error box from 'x' in the hours")
    under_box = (d.text(d.minutes), d.text(d.year), d.value(d.calendar))
    check(under_box == (minutes, before[2], before[4]),
          "queued calls ran under the box: %r, before %r" % (under_box, before))
    # Everything a client can do to the dialog, tried under the box.
    attempts = [
        (d.minutes, "Value", "SetCurrentValue", "d", (42,)),
        (d.year, "Value", "SetCurrentValue", "d", (1999,)),
        (d.calendar, "Value", "SetCurrentValue", "d", (15,)),
        (d.month_list, "Table", "AddRowSelection", "i", (3,)),
        (d.minutes, "Action", "DoAction", "i", (0,)),
        (d.year, "Action", "DoAction", "i", (1,)),
        (d.calendar, "Action", "DoAction", "i", (0,)),
        (d.minutes, "EditableText", "InsertText", "isi", (0, "5", 1)),
        (d.minutes, "Text", "SetCaretOffset", "i", (1,)),
        (d.minutes, "Component", "GrabFocus", "", ()),
        (d.ok, "Action", "DoAction", "i", (0,)),
    ]
    for path, interface, member, signature, args in attempts:
        client.call(path, ATSPI + interface, member, signature, args)
    client.set(d.minutes, "Value", "CurrentValue", GLib.Variant("d", 42))
    client.set(d.year, "Value", "CurrentValue", GLib.Variant("d", 1999))
    for cell in client.children(d.calendar)[7:]:
        client.call(cell, ATSPI + "Action", "DoAction", "i", (0,))
    # The objects the tree does not list, by the numbers next to those it does:
    # the interfaces inside the views answer to none of it.
    listed = set(client.walk())
    numbers = [int(path.rsplit("/", 1)[1]) for path in listed]
    for number in range(min(numbers) - 8, max(numbers) + 64):
        path = "/org/a11y/atspi/accessible/%d" % number
        if path in listed:
            continue
        client.call(path, ATSPI + "Action", "DoAction", "i", (0,))
        client.call(path, ATSPI + "Action", "DoAction", "i", (1,))
        client.call(path, ATSPI + "EditableText", "SetTextContents", "s", ("9",))
        client.call(path, ATSPI + "Table", "AddRowSelection", "i", (3,))
        client.set(path, "Value", "CurrentValue", GLib.Variant("d", 1999))
    client.atspi(ROOT, "Accessible", "GetRole")
    check(d.error_box() == box, "the error box stays up")
    now = (d.text(d.minutes), d.text(d.year), d.text(d.month_box), d.value(d.calendar))
    check(now == (minutes, before[2], before[3], before[4]),
          "the dialog changed under the box: %r, before %r" % (now, before))
    d.close_error_box()
    # Nothing held back runs once the box is closed.
    client.atspi(ROOT, "Accessible", "GetRole")
    now = (d.text(d.minutes), d.text(d.year), d.text(d.month_box), d.value(d.calendar))
    check(now == (minutes, before[2], before[3], before[4]),
          "held calls ran after the box: %r, before %r" % (now, before))
    client.atspi(d.hours, "EditableText", "SetTextContents", "s", hours)
    wait_until(lambda: d.text(d.hours) == hours, "the hours back")
    check(d.error_box() is None, "no error box once the hours are back")


def send_async(client, path, interface, member, signature, args):
    state = {"done": False}

    def finished(bus, result, _):
        try:
            bus.call_finish(result)
        except GLib.Error:
            pass
        state["done"] = True

    parameters = GLib.Variant("(%s)" % signature, tuple(args)) if signature else None
    client.bus.call(client.name, path, interface, member, parameters, None,
                    Gio.DBusCallFlags.NONE, BATCH_SECONDS * 1000, None, finished, None)
    return state


def pending_states(pending):
    return [state["done"] for state in pending]


def flood(client, d, objects):
    """Ten thousand calls in one burst, all answered."""
    targets = [(d.calendar, "Accessible", "GetChildren", "", ())] * 2000
    for path in objects:
        targets.append((path, "Accessible", "GetState", "", ()))
        targets.append((path, "Component", "GetExtents", "u", (0,)))
    while len(targets) < 10000:
        targets.append((d.hours, "Text", "GetText", "ii", (0, -1)))
    pending = [send_async(client, path, ATSPI + interface, member, signature, args)
               for path, interface, member, signature, args in targets[:10000]]
    wait_until(lambda: all(pending_states(pending)), "the flood's answers", BATCH_SECONDS)


def main():
    client = Client(int(sys.argv[1]))
    d = Dialog(client)
    objects = client.walk()
    batches = [("edge arguments", lambda: edge_arguments(client, objects)),
               ("missing arguments", lambda: missing_arguments(client, objects)),
               ("calls that crashed Qt's bridge", lambda: crashing_calls(client, d)),
               ("the error box's hold", lambda: modal_rules(client, d)),
               ("a flood", lambda: flood(client, d, objects))]
    for name, batch in batches:
        try:
            batch()
            objects = client.healthy(name)
            check(d.error_box() is None, "no error box is left after %s" % name)
        except (CheckFailed, GLib.Error) as failure:
            print("FAILED %s: %s" % (name, failure))
            return 1
        print("ok %s" % name)
    client.atspi(d.ok, "Action", "DoAction", "i", d.action(d.ok, "Press"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
