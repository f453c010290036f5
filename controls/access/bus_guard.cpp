// SPDX-License-Identifier: MIT
#include "controls/access/bus_guard.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>
#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "controls/access/assistive_view.h"

namespace {

// Qt 6.4: the bridge's connection and the root of its tree of paths; pinned by
// accessibility.hostile (a GetAll that reaches the bridge ends the program).
const char* const kConnection = "a11y";
const char* const kTree = "/org/a11y/atspi/accessible";
const char* const kRoot = "/org/a11y/atspi/accessible/root";

const char* const kProperties = "org.freedesktop.DBus.Properties";
const QString kPrefix = QStringLiteral("org.a11y.atspi.");

const char* const kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
const char* const kNotSupported = "org.freedesktop.DBus.Error.NotSupported";
const char* const kUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
const char* const kUnknownObject = "org.freedesktop.DBus.Error.UnknownObject";
const char* const kUnknownInterface = "org.freedesktop.DBus.Error.UnknownInterface";

// What a call carries that the bridge reads without looking: a coordinate
// type, a text boundary, a cell by row and column, a cell by its index, a
// range of text, a table that has columns.
enum class Check { None, Coords, Boundary, Cell, CellIndex, RowHeader, Range, Columns, Refused };

struct Rule {
    const char* signature;
    Check check = Check::None;
    // Where the argument to check sits.
    int at = 0;
};

// Every call the bridge answers, by interface (without the common prefix),
// member and whether it is a property read or written through
// org.freedesktop.DBus.Properties: then its member is its name after "Get" or
// "Set", and its signature that of the Get or Set.
const std::map<std::tuple<QString, QString, bool>, Rule>& Rules() {
    static const std::map<std::tuple<QString, QString, bool>, Rule> rules = {
        {{"Accessible", "GetChildAtIndex", false}, {"i"}},
        {{"Accessible", "GetChildren", false}, {""}},
        {{"Accessible", "GetIndexInParent", false}, {""}},
        {{"Accessible", "GetRelationSet", false}, {""}},
        {{"Accessible", "GetRole", false}, {""}},
        {{"Accessible", "GetRoleName", false}, {""}},
        {{"Accessible", "GetLocalizedRoleName", false}, {""}},
        {{"Accessible", "GetState", false}, {""}},
        {{"Accessible", "GetAttributes", false}, {""}},
        {{"Accessible", "GetApplication", false}, {""}},
        {{"Accessible", "GetInterfaces", false}, {""}},
        {{"Accessible", "GetName", true}, {"ss"}},
        {{"Accessible", "GetDescription", true}, {"ss"}},
        {{"Accessible", "GetParent", true}, {"ss"}},
        {{"Accessible", "GetChildCount", true}, {"ss"}},
        // Asked of later Qts' bridges (the Qt of Debian 13 and on).
        {{"Accessible", "GetLocale", true}, {"ss"}},
        {{"Accessible", "GetAccessibleId", true}, {"ss"}},
        {{"Accessible", "GetHelpText", true}, {"ss"}},
        {{"Application", "GetAtspiVersion", true}, {"ss"}},
        {{"Selection", "GetNSelectedChildren", true}, {"ss"}},
        {{"Selection", "GetSelectedChild", false}, {"i"}},
        {{"Selection", "SelectChild", false}, {"i"}},
        {{"Selection", "DeselectSelectedChild", false}, {"i"}},
        {{"Selection", "IsChildSelected", false}, {"i"}},
        {{"Selection", "SelectAll", false}, {""}},
        {{"Selection", "ClearSelection", false}, {""}},
        {{"Selection", "DeselectChild", false}, {"i"}},
        {{"TableCell", "GetColumnHeaderCells", false}, {""}},
        {{"TableCell", "GetRowHeaderCells", false}, {""}},
        {{"Application", "GetLocale", false}, {"u"}},
        {{"Application", "GetToolkitName", true}, {"ss"}},
        {{"Application", "GetVersion", true}, {"ss"}},
        {{"Application", "GetId", true}, {"ss"}},
        {{"Application", "SetId", true}, {"ssv"}},
        {{"Component", "Contains", false}, {"iiu", Check::Coords, 2}},
        {{"Component", "GetAccessibleAtPoint", false}, {"iiu", Check::Coords, 2}},
        {{"Component", "GetExtents", false}, {"u", Check::Coords, 0}},
        {{"Component", "GetPosition", false}, {"u", Check::Coords, 0}},
        {{"Component", "GetSize", false}, {""}},
        {{"Component", "GetLayer", false}, {""}},
        {{"Component", "GetMDIZOrder", false}, {""}},
        {{"Component", "GrabFocus", false}, {""}},
        {{"Component", "GetAlpha", false}, {""}},
        {{"Component", "SetExtents", false}, {"iiiiu"}},
        {{"Component", "SetPosition", false}, {"iiu"}},
        {{"Component", "SetSize", false}, {"ii"}},
        {{"Action", "GetNActions", true}, {"ss"}},
        {{"Action", "GetDescription", false}, {"i"}},
        {{"Action", "GetName", false}, {"i"}},
        {{"Action", "GetKeyBinding", false}, {"i"}},
        {{"Action", "GetActions", false}, {""}},
        {{"Action", "DoAction", false}, {"i"}},
        {{"Text", "GetCaretOffset", true}, {"ss"}},
        {{"Text", "GetCharacterCount", true}, {"ss"}},
        {{"Text", "AddSelection", false}, {"ii"}},
        {{"Text", "GetAttributeRun", false}, {"ib"}},
        {{"Text", "GetAttributeValue", false}, {"is"}},
        {{"Text", "GetAttributes", false}, {"i"}},
        // Qt 6.4: the bridge answers GetBoundedRanges with a type it cannot
        // send, and the client waits; pinned by accessibility.hostile.
        {{"Text", "GetBoundedRanges", false}, {"iiiiuuu", Check::Refused}},
        {{"Text", "GetCharacterAtOffset", false}, {"i"}},
        {{"Text", "GetCharacterExtents", false}, {"iu", Check::Coords, 1}},
        {{"Text", "GetDefaultAttributeSet", false}, {""}},
        {{"Text", "GetDefaultAttributes", false}, {""}},
        {{"Text", "GetNSelections", false}, {""}},
        {{"Text", "GetOffsetAtPoint", false}, {"iiu", Check::Coords, 2}},
        {{"Text", "GetRangeExtents", false}, {"iiu", Check::Range, 0}},
        {{"Text", "GetSelection", false}, {"i"}},
        {{"Text", "GetText", false}, {"ii"}},
        {{"Text", "GetTextAfterOffset", false}, {"iu", Check::Boundary, 1}},
        {{"Text", "GetTextAtOffset", false}, {"iu", Check::Boundary, 1}},
        {{"Text", "GetTextBeforeOffset", false}, {"iu", Check::Boundary, 1}},
        {{"Text", "RemoveSelection", false}, {"i"}},
        {{"Text", "SetCaretOffset", false}, {"i"}},
        {{"Text", "SetSelection", false}, {"iii"}},
        {{"EditableText", "SetTextContents", false}, {"s"}},
        {{"EditableText", "InsertText", false}, {"isi"}},
        {{"EditableText", "CopyText", false}, {"ii"}},
        {{"EditableText", "CutText", false}, {"ii"}},
        {{"EditableText", "DeleteText", false}, {"ii"}},
        {{"EditableText", "PasteText", false}, {"i"}},
        {{"Value", "GetMinimumValue", true}, {"ss"}},
        {{"Value", "GetMaximumValue", true}, {"ss"}},
        {{"Value", "GetMinimumIncrement", true}, {"ss"}},
        {{"Value", "GetCurrentValue", true}, {"ss"}},
        {{"Value", "SetCurrentValue", true}, {"ssv"}},
        {{"Value", "SetCurrentValue", false}, {"d"}},
        {{"Table", "GetNRows", true}, {"ss"}},
        {{"Table", "GetNColumns", true}, {"ss"}},
        {{"Table", "GetCaption", true}, {"ss"}},
        {{"Table", "GetSummary", true}, {"ss"}},
        {{"Table", "GetNSelectedRows", true}, {"ss"}},
        {{"Table", "GetNSelectedColumns", true}, {"ss"}},
        {{"Table", "GetAccessibleAt", false}, {"ii"}},
        {{"Table", "GetIndexAt", false}, {"ii"}},
        {{"Table", "GetRowAtIndex", false}, {"i", Check::Columns}},
        {{"Table", "GetColumnAtIndex", false}, {"i", Check::Columns}},
        {{"Table", "GetRowDescription", false}, {"i"}},
        {{"Table", "GetColumnDescription", false}, {"i"}},
        {{"Table", "GetRowExtentAt", false}, {"ii", Check::Cell}},
        {{"Table", "GetColumnExtentAt", false}, {"ii", Check::Cell}},
        {{"Table", "GetRowHeader", false}, {"i", Check::RowHeader}},
        {{"Table", "GetColumnHeader", false}, {"i"}},
        {{"Table", "GetSelectedRows", false}, {""}},
        {{"Table", "GetSelectedColumns", false}, {""}},
        {{"Table", "IsRowSelected", false}, {"i"}},
        {{"Table", "IsColumnSelected", false}, {"i"}},
        {{"Table", "IsSelected", false}, {"ii", Check::Cell}},
        {{"Table", "AddRowSelection", false}, {"i"}},
        {{"Table", "AddColumnSelection", false}, {"i"}},
        {{"Table", "RemoveRowSelection", false}, {"i"}},
        {{"Table", "RemoveColumnSelection", false}, {"i"}},
        {{"Table", "GetRowColumnExtentsAtIndex", false}, {"i", Check::CellIndex}},
        {{"TableCell", "GetColumnSpan", true}, {"ss"}},
        {{"TableCell", "GetPosition", true}, {"ss"}},
        {{"TableCell", "GetRowSpan", true}, {"ss"}},
        {{"TableCell", "GetTable", true}, {"ss"}},
        {{"TableCell", "GetRowColumnSpan", false}, {""}},
    };
    return rules;
}

// The object of a path, found as the bridge finds it.
QAccessibleInterface* Target(const QString& path) {
    if (path == QLatin1String(kRoot)) {
        return QAccessible::queryAccessibleInterface(qApp);
    }
    const QStringList parts = path.split(u'/');
    if (parts.size() != 6) {
        return nullptr;
    }
    bool ok = false;
    const QAccessible::Id id = parts.at(5).toUInt(&ok);
    return ok ? QAccessible::accessibleInterface(id) : nullptr;
}

// Whether the object has the interface the call is for. Qt 6.4: the bridge
// calls EditableText's and Table's methods of any object, with no check that
// it has them (a table cell or list item passes as a table); pinned by
// accessibility.hostile.
bool Has(QAccessibleInterface* target, const QString& interface, const QString& path) {
    if (interface == u"Application") {
        return path == QLatin1String(kRoot);
    }
    if (interface == u"Text") {
        return target->textInterface() != nullptr;
    }
    if (interface == u"EditableText") {
        return target->editableTextInterface() != nullptr && target->textInterface() != nullptr;
    }
    if (interface == u"Value") {
        return target->valueInterface() != nullptr;
    }
    if (interface == u"Table") {
        return target->tableInterface() != nullptr;
    }
    if (interface == u"TableCell") {
        return target->tableCellInterface() != nullptr;
    }
    return true;
}

// A cell of the table there is, asked only in the table's bounds (Qt's
// tables complain of any other). Qt 6.4: the bridge uses the cell a Table
// call names without looking whether there is one; pinned by
// accessibility.hostile.
bool IsCell(QAccessibleTableInterface* table, int row, int column) {
    if (row < 0 || row >= table->rowCount() || column < 0 || column >= table->columnCount()) {
        return false;
    }
    QAccessibleInterface* cell = table->cellAt(row, column);
    return cell != nullptr && cell->isValid() && cell->tableCellInterface() != nullptr;
}

// The last coordinate type (parent) and text boundary (line end) of AT-SPI.
constexpr uint kLastCoords = 2;
constexpr uint kLastBoundary = 6;

bool ArgumentsHold(QAccessibleInterface* target, const Rule& rule, const QVariantList& args) {
    const auto number = [&args](int at) { return args.at(at).toInt(); };
    QAccessibleTableInterface* table = target->tableInterface();
    switch (rule.check) {
        case Check::None:
            return true;
        case Check::Refused:
            return false;
        case Check::Coords:
            return args.at(rule.at).toUInt() <= kLastCoords;
        case Check::Boundary:
            return args.at(rule.at).toUInt() <= kLastBoundary;
        case Check::Cell:
            return IsCell(table, number(0), number(1));
        case Check::RowHeader:
            return IsCell(table, number(0), 0);
        case Check::CellIndex: {
            const int columns = table->columnCount();
            const int index = number(0);
            return columns > 0 && index >= 0 && IsCell(table, index / columns, index % columns);
        }
        case Check::Columns:
            return table->columnCount() > 0;
        case Check::Range: {
            // Qt 6.4: the bridge measures every offset up to the end it is
            // given, and loops for ever at int's end; pinned by
            // accessibility.hostile.
            const int count = target->textInterface()->characterCount();
            const int start = number(0);
            const int end = number(1);
            return args.at(2).toUInt() <= kLastCoords && start >= 0 && start <= count &&
                   (end == -1 || (end >= 0 && end <= count));
        }
    }
    return false;
}

// The signature of the arguments a call carries, as the bridge reads them.
QString SignatureOf(const QDBusMessage& message) {
    QString signature;
    for (const QVariant& argument : message.arguments()) {
        if (argument.userType() == qMetaTypeId<QDBusArgument>()) {
            signature += argument.value<QDBusArgument>().currentSignature();
        } else if (const char* type = QDBusMetaType::typeToSignature(argument.metaType())) {
            signature += QLatin1String(type);
        } else {
            signature += u'?';
        }
    }
    return signature;
}

// The interface (without the prefix) and member a call comes to in the
// bridge, a property read or written as its Get or Set; empty where the call
// is none the bridge understands.
std::pair<QString, QString> Addressed(const QDBusMessage& message) {
    if (message.interface() != QLatin1String(kProperties)) {
        if (!message.interface().startsWith(kPrefix)) {
            return {};
        }
        return {message.interface().mid(kPrefix.size()), message.member()};
    }
    const QVariantList args = message.arguments();
    const bool get = message.member() == u"Get" && SignatureOf(message) == u"ss";
    const bool set = message.member() == u"Set" && SignatureOf(message) == u"ssv";
    if ((!get && !set) || !args.at(0).toString().startsWith(kPrefix)) {
        return {};
    }
    return {args.at(0).toString().mid(kPrefix.size()), message.member() + args.at(1).toString()};
}

class Guard : public QDBusVirtualObject {
public:
    explicit Guard(QDBusVirtualObject* bridge) : QDBusVirtualObject(bridge), bridge_(bridge) {}

    QString introspect(const QString& path) const override {
        return bridge_ != nullptr ? bridge_->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (bridge_ == nullptr) {
            return false;
        }
        if (message.type() != QDBusMessage::MethodCallMessage ||
            message.interface() == u"org.freedesktop.DBus.Introspectable") {
            return bridge_->handleMessage(message, connection);
        }
        const QString refusal = BusGuard::Refusal(message);
        if (!refusal.isEmpty()) {
            connection.send(message.createErrorReply(refusal, QStringLiteral("refused")));
            return true;
        }
        if (AnswerHere(message, connection)) {
            return true;
        }
        return bridge_->handleMessage(message, connection);
    }

private:
    // The calls whose arguments the bridge misreads, answered here.
    static bool AnswerHere(const QDBusMessage& message, const QDBusConnection& connection) {
        const auto [interface, member] = Addressed(message);
        QAccessibleInterface* target = Target(message.path());
        if (target == nullptr || !target->isValid()) {
            return false;
        }
        const QVariantList args = message.arguments();
        if (interface == u"EditableText" && member == u"InsertText") {
            // Qt 6.4: the bridge stretches the text to the length the client
            // names, with memory it never wrote; pinned by accessibility.hostile.
            const QString text = args.at(1).toString();
            const auto length = static_cast<qsizetype>(std::max(args.at(2).toInt(), 0));
            target->editableTextInterface()->insertText(args.at(0).toInt(),
                                                        text.left(std::min(length, text.size())));
            connection.send(message.createReply(true));
            return true;
        }
        if (interface == u"Value" && member == u"SetCurrentValue" &&
            message.interface() != QLatin1String(kProperties)) {
            // Qt 6.4: the bridge reads the value of the method where the
            // property's Set carries it, a third argument the method has not;
            // pinned by accessibility.hostile.
            target->valueInterface()->setCurrentValue(args.at(0).toDouble());
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

    QPointer<QDBusVirtualObject> bridge_;
};

// Takes the bridge's place on the bus, once.
void TakeOver() {
    QDBusConnection bus(QString::fromLatin1(kConnection));
    if (!bus.isConnected()) {
        return;
    }
    const QString tree = QString::fromLatin1(kTree);
    auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(tree));
    if (bridge == nullptr || dynamic_cast<Guard*>(bridge) != nullptr) {
        return;
    }
    auto* guard = new Guard(bridge);
    bus.unregisterObject(tree);
    if (!bus.registerVirtualObject(tree, guard, QDBusConnection::SubPath)) {
        // The bridge at least keeps answering.
        delete guard;
        bus.registerVirtualObject(tree, bridge, QDBusConnection::SubPath);
    }
}

// The bridge registers its tree right after it turns accessibility on.
class Watch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (active) {
            QMetaObject::invokeMethod(qApp, &TakeOver, Qt::QueuedConnection);
        }
    }
};

}  // namespace

namespace BusGuard {

void Install() {
    static Watch watch;
    QAccessible::installActivationObserver(&watch);
    if (QAccessible::isActive()) {
        QMetaObject::invokeMethod(qApp, &TakeOver, Qt::QueuedConnection);
    }
}

QString Refusal(const QDBusMessage& message) {
    QAccessibleInterface* target = Target(message.path());
    if (target == nullptr || !target->isValid()) {
        // The bridge refuses these itself.
        return {};
    }
    // Every interface the tree hands out is a view (or the application's);
    // the one inside a view has a number too, which a client can guess, and
    // would answer without the view's rules.
    if (target->role() != QAccessible::Application && AssistiveView::Unwrap(target) == target) {
        return QString::fromLatin1(kUnknownObject);
    }
    if (message.interface() == QLatin1String(kProperties) && message.member() == u"GetAll") {
        // Qt 6.4: the bridge reads a property name GetAll does not carry;
        // pinned by accessibility.hostile.
        return QString::fromLatin1(kNotSupported);
    }
    const auto [interface, member] = Addressed(message);
    if (interface.isEmpty()) {
        return message.interface() == QLatin1String(kProperties)
                   ? QString::fromLatin1(kInvalidArgs)
                   : QString::fromLatin1(kUnknownInterface);
    }
    const bool property = message.interface() == QLatin1String(kProperties);
    const auto rule = Rules().find({interface, member, property});
    if (rule == Rules().end()) {
        return QString::fromLatin1(kUnknownMethod);
    }
    if (!Has(target, interface, message.path())) {
        return QString::fromLatin1(kUnknownInterface);
    }
    // Qt 6.4: the bridge reads the arguments a method's signature names
    // without looking how many came; pinned by accessibility.hostile.
    if (SignatureOf(message) != QLatin1String(rule->second.signature)) {
        return QString::fromLatin1(kInvalidArgs);
    }
    if (rule->second.check == Check::Refused) {
        return QString::fromLatin1(kNotSupported);
    }
    if (!ArgumentsHold(target, rule->second, message.arguments())) {
        return QString::fromLatin1(kInvalidArgs);
    }
    return {};
}

}  // namespace BusGuard
