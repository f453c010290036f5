// SPDX-License-Identifier: MIT
#include "controls/access/assistive_view.h"

#include <QAbstractItemView>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QWidget>
#include <QWindow>
#include <map>
#include <utility>

#include "controls/access/screen_pixels.h"
#include "controls/access/text_boundaries.h"

namespace {

using TextBoundaries::ReadableText;
using TextBoundaries::Stretch;
using TextBoundaries::TextStretch;

bool HeldBy(const QWindow* window) {
    const QWindow* modal = QGuiApplication::modalWindow();
    return modal != nullptr && window != modal;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
// Qt 6.8: a drop-down box has no selection of its own, and Orca 48 reads a
// change of its item only from the box's selection (text changes it takes only
// from the focus, which the box keeps, not its edit field; Qt 6.4 has no
// selection interface, and Orca 43 reads the edit field). The box's selection
// is its chosen item, chosen only through the box; pinned by
// accessibility.orca.
class BoxSelection : public QAccessibleSelectionInterface {
public:
    // The selection where the view is a box's whose interface has none.
    void* SelectionCast(QAccessible::InterfaceType type, QAccessibleInterface* inner) {
        if (type == QAccessible::SelectionInterface && Box() != nullptr &&
            inner->interface_cast(type) == nullptr) {
            return static_cast<QAccessibleSelectionInterface*>(this);
        }
        return nullptr;
    }

    int selectedItemCount() const override { return ChosenItem() != nullptr ? 1 : 0; }
    QList<QAccessibleInterface*> selectedItems() const override {
        QAccessibleInterface* item = ChosenItem();
        return item != nullptr ? QList<QAccessibleInterface*>{item}
                               : QList<QAccessibleInterface*>{};
    }
    QAccessibleInterface* selectedItem(int index) const override {
        return index == 0 ? ChosenItem() : nullptr;
    }
    bool isSelected(QAccessibleInterface* item) const override {
        return item != nullptr && item == ChosenItem();
    }
    bool select(QAccessibleInterface*) override { return false; }
    bool unselect(QAccessibleInterface*) override { return false; }
    bool selectAll() override { return false; }
    bool clear() override { return false; }

protected:
    virtual QComboBox* Box() const = 0;

private:
    // The list's item of the box's chosen one.
    QAccessibleInterface* ChosenItem() const {
        QComboBox* box = Box();
        if (box == nullptr || box->currentIndex() < 0 || box->view() == nullptr) {
            return nullptr;
        }
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box->view());
        QAccessibleTableInterface* table = list != nullptr ? list->tableInterface() : nullptr;
        if (table == nullptr || box->currentIndex() >= table->rowCount() ||
            box->modelColumn() >= table->columnCount()) {
            return nullptr;
        }
        return table->cellAt(box->currentIndex(), box->modelColumn());
    }
};
#else
class BoxSelection {
public:
    virtual ~BoxSelection() = default;
    void* SelectionCast(QAccessible::InterfaceType, QAccessibleInterface*) { return nullptr; }

protected:
    virtual QComboBox* Box() const = 0;
};
#endif

// The view of a widget or of a part of one (see the header). It refers to the
// interface inside by id, since Qt may release a part's interface. While a
// modal box is up, the program's other windows take no input: their controls
// report themselves unavailable, as the controls of a disabled window do, and
// offer no action or edit until the box is closed.
class ViewAccessible : public QAccessibleInterface,
                       public QAccessibleTextInterface,
                       public QAccessibleValueInterface,
                       public BoxSelection,
                       public QAccessibleTableInterface {
public:
    explicit ViewAccessible(QAccessibleInterface* inner, bool qts = false)
        : inner_(QAccessible::uniqueId(inner)), qts_(qts) {}

    ~ViewAccessible() override {
        for (const auto& [inner, wrapper] : parts_) {
            QAccessible::deleteAccessibleInterface(wrapper);
        }
    }

    QAccessibleInterface* Inner() const { return QAccessible::accessibleInterface(inner_); }
    bool QtsOwn() const { return qts_; }

    bool isValid() const override { return Inner() != nullptr && Inner()->isValid(); }
    QObject* object() const override { return Inner() != nullptr ? Inner()->object() : nullptr; }
    QWindow* window() const override { return Inner() != nullptr ? Inner()->window() : nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return Inner() != nullptr ? Inner()->relations(match)
                                  : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
    }
    // Qt 6.4: QAccessibleWidget::focusChild asks the interface of the widget's
    // focus widget, which is the widget itself, so this view, once it has lost
    // the focus: asked again from inside, the widget has no focused child;
    // pinned by View.FocusIsFoundAfterItMovedOn.
    QAccessibleInterface* focusChild() const override {
        if (Inner() == nullptr || askingFocus_) {
            return nullptr;
        }
        const QScopedValueRollback asking(askingFocus_, true);
        return Outer(Inner()->focusChild());
    }
    // Asked in screen pixels, answered from the children's screen rectangles.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = childCount() - 1; i >= 0; --i) {
            QAccessibleInterface* candidate = child(i);
            if (candidate != nullptr && candidate->isValid() && candidate->rect().contains(x, y)) {
                return candidate;
            }
        }
        return nullptr;
    }
    QAccessibleInterface* parent() const override {
        return Inner() != nullptr ? Inner()->parent() : nullptr;
    }
    QAccessibleInterface* child(int index) const override {
        return Inner() != nullptr ? Outer(Inner()->child(index)) : nullptr;
    }
    int childCount() const override { return Inner() != nullptr ? Inner()->childCount() : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (Inner() == nullptr || child == nullptr) {
            return -1;
        }
        // Qt's interfaces know their parts only by their own pointers, and some
        // (the tab bar's) only those whose parent is their own interface.
        QAccessibleInterface* inner =
            AssistiveView::Unwrap(const_cast<QAccessibleInterface*>(child));
        const int index = Inner()->indexOfChild(inner);
        if (index >= 0 && AssistiveView::Unwrap(Inner()->child(index)) == inner) {
            return index;
        }
        for (int i = 0; i < childCount(); ++i) {
            if (AssistiveView::Unwrap(this->child(i)) == inner) {
                return i;
            }
        }
        return -1;
    }
    QString text(QAccessible::Text t) const override {
        if (Inner() == nullptr) {
            return {};
        }
        // Some of Qt's interfaces (the combo box's, on this platform) name
        // themselves by their value whatever name the widget was given.
        if (qts_ && t == QAccessible::Name) {
            if (const auto* widget = qobject_cast<const QWidget*>(object())) {
                if (!widget->accessibleName().isEmpty()) {
                    return widget->accessibleName();
                }
            }
        }
        return Inner()->text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (Inner() != nullptr && !Blocked()) {
            Inner()->setText(t, text);
        }
    }
    QRect rect() const override {
        if (Inner() == nullptr) {
            return QRect();
        }
        if (dynamic_cast<ScreenPixels::Native*>(Inner()) != nullptr) {
            return Inner()->rect();
        }
        return ScreenPixels::FromLogical(Inner()->rect(), Inner()->window());
    }
    QAccessible::Role role() const override {
        return Inner() != nullptr ? Inner()->role() : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (Inner() == nullptr) {
            state.invalid = true;
            return state;
        }
        state = Inner()->state();
        if (InHiddenView()) {
            // The items of a list not shown (a closed drop-down box's) are
            // hidden and hold no focus. Qt 6.8: Qt reports the current one
            // focused; pinned by Interfaces.ClosedDropDownListIsHiddenAndUnfocused.
            state.invisible = true;
            state.focused = false;
        }
        if (Blocked()) {
            state.disabled = true;
            state.focusable = false;
            state.focused = false;
        }
        return state;
    }
    QColor foregroundColor() const override {
        return Inner() != nullptr ? Inner()->foregroundColor() : QColor();
    }
    QColor backgroundColor() const override {
        return Inner() != nullptr ? Inner()->backgroundColor() : QColor();
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (Inner() == nullptr || (Blocked() && !Readable(type))) {
            return nullptr;
        }
        if (type == QAccessible::TextInterface) {
            return Text() != nullptr ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        }
        if (type == QAccessible::ValueInterface) {
            return Value() != nullptr ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
        }
        if (type == QAccessible::TableInterface) {
            return Table() != nullptr ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
        }
        if (void* selection = SelectionCast(type, Inner())) {
            return selection;
        }
        return Inner()->interface_cast(type);
    }

    // The text interface inside, with the boundary questions answered here.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (Text() != nullptr) {
            Text()->selection(index, start, end);
        }
    }
    int selectionCount() const override { return Text() != nullptr ? Text()->selectionCount() : 0; }
    void addSelection(int start, int end) override {
        if (Text() != nullptr && !Blocked()) {
            Text()->addSelection(start, end);
        }
    }
    void removeSelection(int index) override {
        if (Text() != nullptr && !Blocked()) {
            Text()->removeSelection(index);
        }
    }
    void setSelection(int index, int start, int end) override {
        if (Text() != nullptr && !Blocked()) {
            Text()->setSelection(index, start, end);
        }
    }
    int cursorPosition() const override { return Text() != nullptr ? Text()->cursorPosition() : 0; }
    void setCursorPosition(int position) override {
        if (Text() != nullptr && !Blocked()) {
            Text()->setCursorPosition(position);
        }
    }
    QString text(int start, int end) const override {
        return Text() != nullptr ? ReadableText(Text()->text(start, end)) : QString();
    }
    int characterCount() const override { return Text() != nullptr ? Text()->characterCount() : 0; }
    QRect characterRect(int offset) const override {
        if (Text() == nullptr) {
            return {};
        }
        const QRect rect = Text()->characterRect(offset);
        return dynamic_cast<ScreenPixels::Native*>(Inner()) != nullptr
                   ? rect
                   : ScreenPixels::FromLogical(rect, Inner()->window());
    }
    int offsetAtPoint(const QPoint& point) const override {
        if (Text() == nullptr) {
            return -1;
        }
        return Text()->offsetAtPoint(dynamic_cast<ScreenPixels::Native*>(Inner()) != nullptr
                                         ? point
                                         : ScreenPixels::ToLogical(point, Inner()->window()));
    }
    void scrollToSubstring(int start, int end) override {
        if (Text() != nullptr && !Blocked()) {
            Text()->scrollToSubstring(start, end);
        }
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = -1;
        return Text() != nullptr ? Text()->attributes(offset, start, end) : QString();
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        return TextStretch(WholeText(), boundary, offset, Stretch::Before, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        return TextStretch(WholeText(), boundary, offset, Stretch::At, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        return TextStretch(WholeText(), boundary, offset, Stretch::After, start, end);
    }

    // The value inside, set only while no modal box holds the window.
    QVariant currentValue() const override {
        return Value() != nullptr ? Value()->currentValue() : QVariant();
    }
    void setCurrentValue(const QVariant& value) override {
        if (Value() != nullptr && !Blocked()) {
            Value()->setCurrentValue(value);
        }
    }
    QVariant maximumValue() const override {
        return Value() != nullptr ? Value()->maximumValue() : QVariant();
    }
    QVariant minimumValue() const override {
        return Value() != nullptr ? Value()->minimumValue() : QVariant();
    }
    QVariant minimumStepSize() const override {
        return Value() != nullptr ? Value()->minimumStepSize() : QVariant();
    }

    // The table inside, its cells behind views as its children are, selected
    // only while no modal box holds the window.
    QAccessibleInterface* caption() const override {
        return Table() != nullptr ? Outer(Table()->caption()) : nullptr;
    }
    QAccessibleInterface* summary() const override {
        return Table() != nullptr ? Outer(Table()->summary()) : nullptr;
    }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return Table() != nullptr ? Outer(Table()->cellAt(row, column)) : nullptr;
    }
    int selectedCellCount() const override {
        return Table() != nullptr ? Table()->selectedCellCount() : 0;
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        if (Table() != nullptr) {
            for (QAccessibleInterface* cell : Table()->selectedCells()) {
                if (QAccessibleInterface* outer = Outer(cell)) {
                    cells.append(outer);
                }
            }
        }
        return cells;
    }
    QString columnDescription(int column) const override {
        return Table() != nullptr ? Table()->columnDescription(column) : QString();
    }
    QString rowDescription(int row) const override {
        return Table() != nullptr ? Table()->rowDescription(row) : QString();
    }
    int selectedColumnCount() const override {
        return Table() != nullptr ? Table()->selectedColumnCount() : 0;
    }
    int selectedRowCount() const override {
        return Table() != nullptr ? Table()->selectedRowCount() : 0;
    }
    int columnCount() const override { return Table() != nullptr ? Table()->columnCount() : 0; }
    int rowCount() const override { return Table() != nullptr ? Table()->rowCount() : 0; }
    QList<int> selectedColumns() const override {
        return Table() != nullptr ? Table()->selectedColumns() : QList<int>();
    }
    QList<int> selectedRows() const override {
        return Table() != nullptr ? Table()->selectedRows() : QList<int>();
    }
    bool isColumnSelected(int column) const override {
        return Table() != nullptr && Table()->isColumnSelected(column);
    }
    bool isRowSelected(int row) const override {
        return Table() != nullptr && Table()->isRowSelected(row);
    }
    bool selectRow(int row) override {
        return Table() != nullptr && !Blocked() && Table()->selectRow(row);
    }
    bool selectColumn(int column) override {
        return Table() != nullptr && !Blocked() && Table()->selectColumn(column);
    }
    bool unselectRow(int row) override {
        return Table() != nullptr && !Blocked() && Table()->unselectRow(row);
    }
    bool unselectColumn(int column) override {
        return Table() != nullptr && !Blocked() && Table()->unselectColumn(column);
    }
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        if (Table() != nullptr) {
            Table()->modelChange(event);
        }
    }

private:
    QAccessibleTextInterface* Text() const {
        return Inner() != nullptr ? Inner()->textInterface() : nullptr;
    }
    QAccessibleValueInterface* Value() const {
        return Inner() != nullptr ? Inner()->valueInterface() : nullptr;
    }
    QAccessibleTableInterface* Table() const {
        return Inner() != nullptr ? Inner()->tableInterface() : nullptr;
    }
    QString WholeText() const { return text(0, characterCount()); }
    // A drop-down box under Qt's own interface.
    QComboBox* Box() const override { return qts_ ? qobject_cast<QComboBox*>(object()) : nullptr; }

    bool Blocked() const { return HeldBy(window()); }
    // While a modal box holds the window, only the interfaces that change
    // nothing, or that change nothing through this view, are handed out:
    // not actions, edits, nor any a later Qt adds (its selection).
    static bool Readable(QAccessible::InterfaceType type) {
        switch (type) {
            case QAccessible::TextInterface:
            case QAccessible::ValueInterface:
            case QAccessible::TableInterface:
            case QAccessible::TableCellInterface:
            case QAccessible::ImageInterface:
                return true;
            default:
                return false;
        }
    }

    // A part (no object of its own) whose nearest widget is not visible.
    bool InHiddenView() const {
        if (Inner()->object() != nullptr) {
            return false;
        }
        for (QAccessibleInterface* up = Inner()->parent(); up != nullptr; up = up->parent()) {
            if (const auto* widget = qobject_cast<const QWidget*>(up->object())) {
                return !widget->isVisible();
            }
        }
        return false;
    }

    // A widget child comes wrapped from the factory already; a part (a tab, a
    // calendar cell) is wrapped here once.
    QAccessibleInterface* Outer(QAccessibleInterface* iface) const {
        if (iface == nullptr || iface->object() != nullptr ||
            dynamic_cast<ViewAccessible*>(iface) != nullptr) {
            return iface;
        }
        const QAccessible::Id inner = QAccessible::uniqueId(iface);
        auto found = parts_.find(inner);
        if (found == parts_.end()) {
            found =
                parts_
                    .emplace(inner,
                             QAccessible::registerAccessibleInterface(new ViewAccessible(iface)))
                    .first;
        }
        return QAccessible::accessibleInterface(found->second);
    }

    QAccessible::Id inner_;
    // The interface inside is Qt's own, not the library's.
    bool qts_;
    mutable std::map<QAccessible::Id, QAccessible::Id> parts_;
    mutable bool askingFocus_ = false;
};

// A window blocked by a modal box, or freed when it closes, changes the state
// of every control in it; a reader that keeps states learns it from these.
class ModalWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool blocked = event->type() == QEvent::WindowBlocked;
        if (!blocked && event->type() != QEvent::WindowUnblocked) {
            return false;
        }
        auto* window = qobject_cast<QWidget*>(watched);
        if (window == nullptr || !window->isWindow() || !QAccessible::isActive()) {
            return false;
        }
        QAccessible::State changed;
        changed.disabled = true;
        changed.focusable = true;
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* widget : widgets) {
            if (widget->isVisible()) {
                QAccessible::State state = changed;
                state.focused = widget->hasFocus();
                QAccessibleStateChangeEvent stateChange(widget, state);
                QAccessible::updateAccessibility(&stateChange);
            }
        }
        return false;
    }
};

// The widget for which Qt's own factory is being asked, for a wrapper to go around.
const QObject* g_askingQtFor = nullptr;

}  // namespace

namespace AssistiveView {

QAccessibleInterface* Wrap(QObject* object, QAccessibleInterface* own) {
    if (object == g_askingQtFor || qobject_cast<QWidget*>(object) == nullptr) {
        return own;
    }
    QAccessibleInterface* inner = own;
    if (inner == nullptr) {
        // Qt's factory answers this query and files its interface under the
        // widget; the wrapper returned from here takes the widget's place.
        const QObject* outer = std::exchange(g_askingQtFor, object);
        inner = QAccessible::queryAccessibleInterface(object);
        g_askingQtFor = outer;
        if (inner == nullptr) {
            return nullptr;
        }
    } else {
        QAccessible::registerAccessibleInterface(inner);
    }
    return new ViewAccessible(inner, own == nullptr);
}

void InstallFactory() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->installEventFilter(new ModalWatch(app));
        // Qt announces the focused widget; where one of the library's controls
        // has a part of it in focus (the calendar its chosen day), the part is
        // announced after it, as a reader then says what is chosen.
        QObject::connect(app, &QApplication::focusChanged, app, [](QWidget*, QWidget* now) {
            if (now == nullptr || !QAccessible::isActive()) {
                return;
            }
            QMetaObject::invokeMethod(
                now,
                [now] {
                    auto* view =
                        dynamic_cast<ViewAccessible*>(QAccessible::queryAccessibleInterface(now));
                    if (view == nullptr || view->QtsOwn() || !now->hasFocus()) {
                        return;
                    }
                    QAccessibleInterface* part = view->focusChild();
                    if (part != nullptr && part != view && part->object() == nullptr) {
                        QAccessibleEvent focus(part, QAccessible::Focus);
                        QAccessible::updateAccessibility(&focus);
                    }
                },
                Qt::QueuedConnection);
        });
    }
    QAccessible::installFactory(
        [](const QString&, QObject* object) { return Wrap(object, nullptr); });
}

QAccessibleInterface* WrapPart(QAccessibleInterface* part) {
    return new ViewAccessible(part);
}

bool HeldByModal(const QWidget* widget) {
    return HeldBy(widget->window()->windowHandle());
}

QAccessibleInterface* Unwrap(QAccessibleInterface* iface) {
    if (auto* wrapper = dynamic_cast<ViewAccessible*>(iface)) {
        return wrapper->Inner();
    }
    return iface;
}

}  // namespace AssistiveView
