// SPDX-License-Identifier: MIT
// What the guard in front of Qt's AT-SPI bridge lets through, for calls built
// here as they arrive from the bus, on the dialog's own objects. The bridge
// itself is tried end to end by accessibility.hostile.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>
#include <QWidget>
#include <limits>
#include <string>
#include <vector>

#include "controls/access/assistive_view.h"
#include "controls/access/bus_guard.h"
#include "controls/calendar.h"
#include "controls/edit.h"
#include "controls/form.h"
#include "tests/accessibility/shown_dialog.h"

namespace {

// Builds D-Bus method calls in memory and compares the error name BusGuard::Refusal gives for each
// with the one expected. The dialog's accessible interfaces supply the targets: PathOf turns one
// into an object path, Call wraps that path with a method and arguments, and a table pairs each
// message with its answer. The messages are only inspected, so no bus connection takes part and no
// call changes the dialog.
constexpr int kMin = std::numeric_limits<int>::min();
// Signed arithmetic overflows at both ends: neither kMax + 1 nor kMin - 1 is an int.
constexpr int kMax = std::numeric_limits<int>::max();

// uniqueId registers the interface with Qt if it has no id yet and gives the same id afterwards,
// so the path names a live object. An id of 12 gives a path ending in "/12".
QString PathOf(QAccessibleInterface* iface) {
    return QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(iface));
}

// The C++ type of each argument decides its D-Bus type: 0 travels as a signed integer, 0u as an
// unsigned one. {0, -1, 0u} thus has the signature "iiu", and dropping the "u" would make it
// another call.
QDBusMessage Call(QAccessibleInterface* iface, const char* interface, const char* member,
                  const QVariantList& args = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral(":1.1"), PathOf(iface), QLatin1String(interface), QLatin1String(member));
    message.setArguments(args);
    return message;
}

// Adds nothing to the fixture; it gives the suite its name, while form and Of are inherited.
class Guard : public ShownDialog {};

struct Case {
    const char* what;
    QDBusMessage message;
    // Otherwise the full D-Bus error name, matched exactly.
    const char* refusal;  // empty: handed on to the bridge
};

TEST_F(Guard, RefusesWhatTheBridgeWouldMisread) {
    QAccessibleInterface* calendar = Of(form->Calendar1);
    QAccessibleInterface* hours = Of(form->Edit1);
    QAccessibleInterface* cell = calendar->tableInterface()->cellAt(2, 3);
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(form->Widget());
    const char* const invalid = "org.freedesktop.DBus.Error.InvalidArgs";
    const char* const noInterface = "org.freedesktop.DBus.Error.UnknownInterface";
    // For a property the interface asked for is the first argument, not the message's own
    // interface. With "Table" and "NRows" on a cell, the guard has to look inside the arguments to
    // answer UnknownInterface.
    const auto property = [](QAccessibleInterface* iface, const char* interface, const char* name) {
        return Call(
            iface, "org.freedesktop.DBus.Properties", "Get",
            {QStringLiteral("org.a11y.atspi.") + QLatin1String(interface), QLatin1String(name)});
    };
    // Many rows differ from an accepted one in a single respect. As an end offset -1 passes but
    // kMax doesn't; CutText with kMin passes on a field, yet on the dialog it fails for lack of
    // the interface.
    const std::vector<Case> cases = {
        {"a table's cell", Call(calendar, "org.a11y.atspi.Table", "IsSelected", {2, 3}), ""},
        {"a cell before the first", Call(calendar, "org.a11y.atspi.Table", "IsSelected", {-1, 0}),
         invalid},
        {"a cell past the last",
         Call(calendar, "org.a11y.atspi.Table", "GetColumnExtentAt", {99, 99}), invalid},
        {"a cell by a negative index",
         Call(calendar, "org.a11y.atspi.Table", "GetRowColumnExtentsAtIndex", {-8}), invalid},
        {"a row header of no row", Call(calendar, "org.a11y.atspi.Table", "GetRowHeader", {kMax}),
         invalid},
        {"a table method on a cell", Call(cell, "org.a11y.atspi.Table", "GetSelectedRows"),
         noInterface},
        {"a table property of a cell", property(cell, "Table", "NRows"), noInterface},
        {"a cell's own property", property(cell, "TableCell", "RowSpan"), ""},
        {"too few arguments", Call(calendar, "org.a11y.atspi.Table", "IsSelected", {2}), invalid},
        {"arguments of another type",
         Call(hours, "org.a11y.atspi.Text", "GetText", {QStringLiteral("0"), 1}), invalid},
        {"no arguments", Call(hours, "org.a11y.atspi.Action", "DoAction"), invalid},
        {"every property at once",
         Call(hours, "org.freedesktop.DBus.Properties", "GetAll",
              {QStringLiteral("org.a11y.atspi.Accessible")}),
         "org.freedesktop.DBus.Error.NotSupported"},
        {"a property without its name",
         Call(hours, "org.freedesktop.DBus.Properties", "Get",
              {QStringLiteral("org.a11y.atspi.Accessible")}),
         invalid},
        {"the text's name", property(hours, "Accessible", "Name"), ""},
        {"the whole text's extents",
         Call(hours, "org.a11y.atspi.Text", "GetRangeExtents", {0, -1, 0u}), ""},
        {"extents to int's end",
         Call(hours, "org.a11y.atspi.Text", "GetRangeExtents", {0, kMax, 0u}), invalid},
        {"extents from before the text",
         Call(hours, "org.a11y.atspi.Text", "GetRangeExtents", {kMin, 1, 0u}), invalid},
        {"an unknown coordinate type", Call(hours, "org.a11y.atspi.Component", "GetExtents", {7u}),
         invalid},
        {"an unknown boundary", Call(hours, "org.a11y.atspi.Text", "GetTextAtOffset", {0, 99u}),
         invalid},
        {"an edit of an object without edits",
         Call(dialog, "org.a11y.atspi.EditableText", "CutText", {0, kMin}), noInterface},
        {"an edit of a field", Call(hours, "org.a11y.atspi.EditableText", "CutText", {0, kMin}),
         ""},
        {"a method the bridge has not",
         Call(hours, "org.a11y.atspi.Text", "ScrollSubstringTo", {0, 1, 0u}),
         "org.freedesktop.DBus.Error.UnknownMethod"},
        {"the interface inside a view",
         Call(AssistiveView::Unwrap(hours), "org.a11y.atspi.Action", "DoAction", {0}),
         "org.freedesktop.DBus.Error.UnknownObject"},
    };
    for (const Case& c : cases) {
        // An expectation, not an assertion, so one failing row doesn't hide the rest; the label
        // tells which row it was.
        EXPECT_EQ(BusGuard::Refusal(c.message).toStdString(), std::string(c.refusal)) << c.what;
    }
}

}  // namespace
