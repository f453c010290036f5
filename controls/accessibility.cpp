/*
 * Gives assistive technology a view of the controls through Qt's accessibility interfaces.
 * Register() ties a control to its widget by a property, and Install() adds the factory that finds
 * this control again when Qt first asks about the widget and picks a matching interface. Spin
 * button halves and calendar cells have no widget, so the interface of the whole control makes
 * them on demand and keeps them in Parts. Edits, steps and presses are queued by Later() and run
 * after the request, while CalendarChanged() and GreyedChanged() carry news from the controls to
 * the listeners.
 */
#include "controls/accessibility.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <array>
#include <functional>
#include <limits>

#include "controls/calendar.h"
#include "controls/events.h"
#include "controls/form.h"
#include "controls/image.h"
#include "controls/page_control.h"
#include "controls/screen_accessible.h"
#include "controls/spin_button.h"
#include "controls/spin_edit.h"
#include "runtime/date_time.h"
#include "runtime/format_settings.h"

namespace {

// Register() writes under this key and ControlOf() reads under it; both must use the same one.
constexpr const char* kControlProperty = "datumControl";

// Gives null for a null object and for one without the property, since an unset property converts
// to a null pointer. The cast back from void* is valid because Register() stores exactly a
// TControl*; storing a pointer to a derived class there could give a wrong address here.
TControl* ControlOf(const QObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    return static_cast<TControl*>(object->property(kControlProperty).value<void*>());
}

// Assistive technology waits for the reply to each request, and an action that
// ends in the modal error box would hold that reply until the box is closed.
// So actions run just after the reply, as input does, and like input they end
// in the error box when they fail.
void Later(QWidget* widget, std::function<void()> action) {
    // The widget is the context of the queued call, so Qt drops the call if the widget is
    // destroyed first. Actions should capture the control and plain values, not the interface that
    // queued them, which may be released before they run.
    QMetaObject::invokeMethod(
        widget,
        [action = std::move(action)] {
            // An exception must not travel through Qt's event loop, so it is handled here, inside
            // the queued call.
            try {
                action();
            } catch (...) {
                HandleCurrentException();
            }
        },
        Qt::QueuedConnection);
}

// Takes an rvalue so that callers can build the event in the call itself; it lives until
// updateAccessibility() returns.
void Announce(QAccessibleEvent&& event) {
    QAccessible::updateAccessibility(&event);
}

// Text in the grey of disabled controls reads as unavailable.
bool Greyed(const TControl& control) {
    return control.Font().Color() == clGrayText;
}

// A part of a control that has no widget of its own: a calendar cell, a half of
// a spin button. It lives as long as the widget's own interface.
class PartAccessible : public QAccessibleInterface, public ScreenPixels::Native {
public:
    explicit PartAccessible(QWidget* widget) : widget_(widget) {}
    // The widget can go before the part does. The other methods use the widget without a check, so
    // a holder of a part has to ask this first.
    bool isValid() const override { return !widget_.isNull(); }
    // With no QObject behind it, Qt cannot find a part by object. It is therefore registered by
    // hand and found by id, which is the work of Parts.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        // The handle belongs to the top-level window and is null until that window has been
        // created natively.
        return widget_ != nullptr ? widget_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(widget_);
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QWidget* Widget() const { return widget_; }
    // Turns a rectangle in the widget's own coordinates into one on the screen. The corner is
    // mapped first, in Qt's logical pixels, and the result then goes through ScreenPixels. Code
    // that receives a screen point takes the opposite way, ToLogical() and then mapFromGlobal().
    QRect ToScreen(const QRect& local) const {
        return ScreenPixels::FromLogical(
            QRect(widget_->mapToGlobal(local.topLeft()), local.size()));
    }
    QAccessible::State WidgetState() const {
        QAccessible::State state;
        state.disabled = !widget_->isEnabled();
        state.invisible = !widget_->isVisible();
        return state;
    }

private:
    // Becomes null by itself when the widget is destroyed, which is what isValid() tests.
    QPointer<QWidget> widget_;
};

// The parts of a control, registered once with Qt and released with the control.
// Each part is handed out behind the same wrapper as every widget's interface.
template <size_t Count>
class Parts {
public:
    ~Parts() {
        // By id: at exit Qt may have released either already.
        for (const std::array<QAccessible::Id, Count>* ids : {&ids_, &partIds_}) {
            // The wrappers in ids_ go first, then the parts behind them. Slots still at 0 were
            // never asked for and have nothing to release.
            for (QAccessible::Id id : *ids) {
                if (id != 0) {
                    QAccessible::deleteAccessibleInterface(id);
                }
            }
        }
    }
    template <class Make>
    QAccessibleInterface* At(size_t index, const Make& make) const {
        // A part is made at the first request and kept, so later requests for the same index get
        // the same object and a client can compare and remember it. The make function is called at
        // most once for each slot, while this call runs, so it may capture local values by copy
        // and its caller's this.
        if (ids_[index] == 0) {
            QAccessibleInterface* part = make();
            // Both the bare part and its wrapper are registered, which hands both to Qt's cache
            // and gives the destructor an id for each. Callers are given the wrapper.
            partIds_[index] = QAccessible::registerAccessibleInterface(part);
            ids_[index] = QAccessible::registerAccessibleInterface(ScreenPixels::WrapPart(part));
        }
        return QAccessible::accessibleInterface(ids_[index]);
    }
    int IndexOf(const QAccessibleInterface* part) const {
        for (size_t i = 0; i < Count; ++i) {
            // A caller may hold the wrapper or the bare part, so both are compared. Slots not yet
            // made are skipped rather than filled, because a part that was never handed out cannot
            // be the one asked about.
            if (ids_[i] != 0 && (QAccessible::accessibleInterface(ids_[i]) == part ||
                                 QAccessible::accessibleInterface(partIds_[i]) == part)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    // Mutable because Qt's child and cell queries are const, yet the first of them has to fill a
    // slot. An id of 0 marks an empty slot.
    mutable std::array<QAccessible::Id, Count> ids_{};
    mutable std::array<QAccessible::Id, Count> partIds_{};
};

// ---- Labels and images ----------------------------------------------------

class LabelAccessible : public QAccessibleWidget {
public:
    LabelAccessible(QLabel* label, const TControl& control)
        : QAccessibleWidget(label, QAccessible::StaticText), control_(control) {}

    QString text(QAccessible::Text t) const override {
        // A name set on the widget wins; without one the label's own text, as it is at the moment
        // of the call, serves as the name.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        // The colour is read at each request, so nothing has to be stored when it changes.
        // GreyedChanged() tells listeners to ask again.
        state.disabled = state.disabled || Greyed(control_);
        return state;
    }

private:
    // Not owned: the control must outlive this interface.
    const TControl& control_;
};

// A tab page goes by the text of its tab.
class TabSheetAccessible : public QAccessibleWidget {
public:
    explicit TabSheetAccessible(const TTabSheet& sheet)
        : QAccessibleWidget(sheet.Widget(), QAccessible::Pane), sheet_(sheet) {}

    QString text(QAccessible::Text t) const override {
        // The same rule as for labels: an accessible name set on the page comes before the caption
        // of its tab.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return QString::fromStdString(sheet_.Caption());
        }
        return QAccessibleWidget::text(t);
    }

private:
    const TTabSheet& sheet_;
};

// ---- Text fields ------------------------------------------------------------

// A single-line field. An edit made through assistive technology is the
// user's own edit, validated and reported as typing or pasting is, so the
// control raises its change event for it.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit, QAccessible::Role role = QAccessible::EditableText)
        : QAccessibleWidget(edit, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            // Each cast names the interface before the pointer becomes void*. With several base
            // classes their addresses differ, and the caller turns the void* straight back into
            // the interface it asked for, so returning a plain this would point it at the wrong
            // base.
            return static_cast<QAccessibleTextInterface*>(this);
        }
        // A read-only field does not offer the editing interface at all, so clients see text they
        // can read and select but not change.
        if (type == QAccessible::EditableTextInterface && !Edit()->isReadOnly()) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) {
            // Setting the value replaces the whole text by the same queued path as any other edit.
            // Writing to the widget directly would skip the read-only test in replaceText().
            replaceText(0, characterCount(), text);
        } else {
            QAccessibleWidget::setText(t, text);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Edit()->isReadOnly();
        state.editable = !state.readOnly;
        state.selectableText = true;
        return state;
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // The field has one selection at most, so just index 0 can exist. For another index, or
        // with nothing selected, both ends stay 0.
        if (index == 0 && Edit()->hasSelectedText()) {
            *start = Edit()->selectionStart();
            *end = Edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    // As there is room for one selection only, adding one replaces the one before.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            Edit()->deselect();
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            Edit()->setSelection(start, end - start);
        }
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        // The end is exclusive: start 2 and end 5 give the three characters at 2, 3 and 4.
        return Edit()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override {
        // The point arrives in screen pixels, so it is made logical before it is mapped into the
        // field; the other order would mix two scales.
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(ScreenPixels::ToLogical(point)));
    }
    void scrollToSubstring(int start, int end) override {
        Edit()->setCursorPosition(end);
        Edit()->setCursorPosition(start);
    }
    // The text has no formatting of its own: it is reported as one run from 0 to its end with no
    // attributes.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Deleting and inserting are both special cases of replacing: a deletion puts in an empty
    // text, an insertion replaces the empty range at its offset.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override;

protected:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
};

QString LineEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return Edit()->text();
    }
    // The edit field of a combo box goes by the box's name.
    auto* box = qobject_cast<QComboBox*>(widget()->parentWidget());
    // Outside a combo box the cast gives null and the general answer below is used.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && box != nullptr) {
        return box->accessibleName();
    }
    return QAccessibleWidget::text(t);
}

QRect LineEditAccessible::characterRect(int offset) const {
    const QFontMetrics metrics(Edit()->font());
    const QString text = Edit()->text();
    const QRect contents = Edit()->contentsRect().marginsRemoved(Edit()->textMargins());
    const int x = contents.x() + metrics.horizontalAdvance(text.left(offset));
    const int width = metrics.horizontalAdvance(text.mid(offset, 1));
    return ScreenPixels::FromLogical(
        QRect(Edit()->mapToGlobal(QPoint(x, contents.y())), QSize(width, metrics.height())));
}

void LineEditAccessible::replaceText(int start, int end, const QString& text) {
    QLineEdit* edit = Edit();
    Later(edit, [edit, start, end, text] {
        // Tested when the edit runs, not when it is asked for, because the field can become
        // read-only in between. The test is needed here since insert() is a program call that
        // works on read-only fields too.
        if (edit->isReadOnly()) {
            return;
        }
        // insert() puts its text in place of the selection. In "12:30", start 0, end 2 and "09"
        // select "12" and leave "09:30". When start equals end nothing is selected and the cursor
        // just moves there, so the text is inserted without removing any.
        edit->setSelection(start, end - start);
        edit->insert(text);
    });
}

// A numeric field with step buttons: a spin box whose value is the number.
class SpinEditAccessible : public LineEditAccessible, public QAccessibleValueInterface {
public:
    // The cast relies on the spin edit's widget being a line edit. LineEditInterface() makes sure
    // of it, because it is reached just for widgets that are.
    explicit SpinEditAccessible(TSpinEdit& spinEdit)
        : LineEditAccessible(static_cast<QLineEdit*>(spinEdit.Widget()), QAccessible::SpinBox),
          spinEdit_(spinEdit) {
        // Qt announces the new text; a spin box announces its new value too.
        QObject::connect(Edit(), &QLineEdit::textChanged, Edit(), [&spinEdit] {
            Announce(QAccessibleValueChangeEvent(spinEdit.Widget(), spinEdit.Value()));
        });
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        // Text and editing requests go on to the line edit, so a spin edit offers its value beside
        // them.
        return LineEditAccessible::interface_cast(type);
    }

    QStringList actionNames() const override {
        // Stepping comes on top of the actions the line edit already has; doAction() passes on the
        // names it does not know in the same way.
        return QStringList{increaseAction(), decreaseAction()} + LineEditAccessible::actionNames();
    }
    void doAction(const QString& name) override {
        // A pointer to the control is captured instead of this, so the queued step does not depend
        // on the interface still being there.
        TSpinEdit* spinEdit = &spinEdit_;
        if (name == increaseAction()) {
            Later(Edit(), [spinEdit] { spinEdit->StepUp(); });
        } else if (name == decreaseAction()) {
            Later(Edit(), [spinEdit] { spinEdit->StepDown(); });
        } else {
            LineEditAccessible::doAction(name);
        }
    }

    QVariant currentValue() const override { return spinEdit_.Value(); }
    void setCurrentValue(const QVariant& value) override {
        TSpinEdit* spinEdit = &spinEdit_;
        // Read before queueing, because the variant is the caller's and may be gone when the
        // action runs.
        const Integer number = value.toInt();
        Later(Edit(), [spinEdit, number] { spinEdit->SetValue(number); });
    }
    // Equal limits leave the value unlimited.
    QVariant maximumValue() const override {
        return Limited() ? spinEdit_.MaxValue() : std::numeric_limits<Integer>::max();
    }
    QVariant minimumValue() const override {
        return Limited() ? spinEdit_.MinValue() : std::numeric_limits<Integer>::min();
    }
    QVariant minimumStepSize() const override { return spinEdit_.Increment(); }

private:
    bool Limited() const { return spinEdit_.MinValue() != spinEdit_.MaxValue(); }

    TSpinEdit& spinEdit_;
};

// ---- Spin button --------------------------------------------------------------

QRect HalfRect(const TSpinButton& button, TSpinButton::Half half) {
    if (half == TSpinButton::Half::Up) {
        return QRect(0, 0, button.Width(), button.UpperHeight());
    }
    // The lower half runs from its top to the bottom edge: with a height of 25 and a lower top of
    // 13 it is 12 high. Both rectangles are in the button's own coordinates, and they serve for
    // the reported place as well as for the click.
    return QRect(0, button.LowerTop(), button.Width(), button.Height() - button.LowerTop());
}

// One arrow of a spin button, a push button whose press is a click on it.
class SpinHalfAccessible : public PartAccessible, public QAccessibleActionInterface {
public:
    SpinHalfAccessible(TSpinButton& button, TSpinButton::Half half)
        : PartAccessible(button.Widget()), button_(button), half_(half) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) {
            return {};
        }
        // The arrows show no text, so fixed names tell the two halves apart.
        return half_ == TSpinButton::Half::Up ? QStringLiteral("omhoog") : QStringLiteral("omlaag");
    }
    QRect rect() const override { return ToScreen(HalfRect(button_, half_)); }
    QAccessible::Role role() const override { return QAccessible::PushButton; }
    QAccessible::State state() const override {
        QAccessible::State state = WidgetState();
        // Follows what is drawn, so a half reads as pressed just while it looks pressed.
        state.pressed = button_.DrawnDown(half_);
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction()) {
            return;
        }
        TSpinButton* button = &button_;
        const TSpinButton::Half half = half_;
        Later(Widget(), [button, half] {
            // The centre is worked out when the click runs, so a button resized in the meantime is
            // still hit in the right half. Press and release use the same point, which makes one
            // full click.
            const QPoint centre = HalfRect(*button, half).center();
            button->Press(centre.x(), centre.y());
            button->Release(centre.x(), centre.y());
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TSpinButton& button_;
    TSpinButton::Half half_;
};

// A group without a value of its own: its two children, the arrows, carry the names, states and
// actions.
class SpinButtonAccessible : public QAccessibleWidget {
public:
    explicit SpinButtonAccessible(TSpinButton& button)
        : QAccessibleWidget(button.Widget(), QAccessible::Grouping), button_(button) {}

    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index > 1) {
            return nullptr;
        }
        // Index 0 is the upper arrow and 1 the lower. The same index is the slot in halves_, so
        // IndexOf() gives back the index that child() was called with.
        const auto half = index == 0 ? TSpinButton::Half::Up : TSpinButton::Half::Down;
        return halves_.At(static_cast<size_t>(index),
                          [this, half] { return new SpinHalfAccessible(button_, half); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return halves_.IndexOf(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            // The point and the children's rectangles are both in screen pixels, so they are
            // compared without conversion. A point on neither half gives null.
            if (child(i)->rect().contains(x, y)) {
                return child(i);
            }
        }
        return nullptr;
    }

private:
    TSpinButton& button_;
    Parts<2> halves_;
};

// ---- Calendar ---------------------------------------------------------------------

constexpr int kCells = TCalendar::kRows * TCalendar::kColumns;

// In the calendar widget's own coordinates; callers map the result to the screen or map the point
// to the widget.
QRect CellRect(const TCalendar& calendar, int row, int column) {
    const TCalendar::CellBox box = calendar.CellBounds(row, column);
    return QRect(box.left, box.top, box.width, box.height);
}

// The header cells name the days of the week; the other cells hold day numbers.
QString CellName(const TCalendar& calendar, int row, int column) {
    if (row == 0) {
        // The first column shows the day the week starts with, and the remainder wraps round the
        // end of the week. With StartOfWeek() 1, column 0 takes name 1 and column 6 takes (1 + 6)
        // % 7 = name 0.
        const auto weekday = static_cast<size_t>((calendar.StartOfWeek() + column) % 7);
        return QString::fromStdString(FormatSettings().ShortDayNames[weekday]);
    }
    const int day = calendar.DayAt(row, column);
    // A cell without a day gives an empty name, and CalendarCellAccessible::IsDay() tests the same
    // number, so a blank cell is neither selectable nor pressable.
    return day > 0 ? QString::number(day) : QString();
}

// "december 2026", in the locale's month names as the grid uses its day names.
QString ShownMonth(const TCalendar& calendar) {
    // Months count from 1 and the names from 0, so month 12 takes entry 11.
    const auto month = static_cast<size_t>(calendar.Month() - 1);
    return QString::fromStdString(FormatSettings().LongMonthNames[month]) + u' ' +
           QString::number(calendar.Year());
}

// A cell stands for a place in the grid, not for a date. It keeps its row and column and asks the
// calendar for the rest at every call, so the same object stays right when another month is shown.
class CalendarCellAccessible : public PartAccessible,
                               public QAccessibleTableCellInterface,
                               public QAccessibleActionInterface {
public:
    CalendarCellAccessible(TCalendar& calendar, int row, int column)
        : PartAccessible(calendar.Widget()), calendar_(calendar), row_(row), column_(column) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface) {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        if (type == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? CellName(calendar_, row_, column_) : QString();
    }
    QRect rect() const override { return ToScreen(CellRect(calendar_, row_, column_)); }
    QAccessible::Role role() const override {
        return row_ == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State state = WidgetState();
        // Headers and blank cells keep the plain widget state.
        if (IsDay()) {
            state.selectable = true;
            state.focusable = true;
            state.selected = isSelected();
            // Keyboard focus lies on the calendar widget as a whole. The selected cell stands in
            // for it, so that a screen reader reads the day rather than the grid.
            state.focused = state.selected && Widget()->hasFocus();
        }
        return state;
    }

    bool isSelected() const override {
        return IsDay() && row_ == calendar_.SelectedRow() && column_ == calendar_.SelectedColumn();
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        // A header cell has no header above it; answering with itself would send a client round in
        // a circle.
        if (row_ == 0) {
            return {};
        }
        // Fetched through the table, so the client gets the same header object that the table
        // hands out as a child.
        return {table()->tableInterface()->cellAt(0, column_)};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override {
        return IsDay() ? QStringList{pressAction()} : QStringList{};
    }
    // A press is a click on the cell: the calendar takes the focus and the day
    // is chosen.
    void doAction(const QString& name) override {
        if (name != pressAction() || !IsDay()) {
            return;
        }
        // The place is captured, not the day number. If the month changes before the action runs,
        // the press falls on whatever that cell shows then, as a mouse click would.
        TCalendar* calendar = &calendar_;
        const int row = row_;
        const int column = column_;
        Later(Widget(), [calendar, row, column] {
            calendar->SetFocus();
            // The choice is committed only when the calendar accepted the cell.
            if (calendar->SelectCell(row, column)) {
                calendar->CommitSelection();
            }
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool IsDay() const { return calendar_.DayAt(row_, column_) > 0; }

    TCalendar& calendar_;
    int row_;
    int column_;
};

// The month grid as a table of day cells. The shown month and year are its
// description, and the selected day is its value as well as the selected cell.
class CalendarAccessible : public QAccessibleWidget,
                           public QAccessibleTableInterface,
                           public QAccessibleValueInterface {
public:
    explicit CalendarAccessible(TCalendar& calendar)
        : QAccessibleWidget(calendar.Widget(), QAccessible::Table),
          calendar_(calendar),
          shown_(Shown::Of(calendar)) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        const bool named = !widget()->accessibleName().isEmpty();
        // The shown month is the description in any case, and also the name while none is set on
        // the widget. AnnounceChanges() repeats this rule, so the two must be changed together.
        if (t == QAccessible::Description || (t == QAccessible::Name && !named)) {
            return ShownMonth(calendar_);
        }
        if (t == QAccessible::Value) {
            return QString::number(calendar_.Day());
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return kCells; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= kCells) {
            return nullptr;
        }
        // Children count along the rows, header row first. With seven columns, index 16 is row 2,
        // column 2. cellAt() uses the reverse sum for its slot.
        return cellAt(index / TCalendar::kColumns, index % TCalendar::kColumns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return cells_.IndexOf(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 1; }
    QList<QAccessibleInterface*> selectedCells() const override {
        // One day is selected at a time, in agreement with the count of 1 above.
        return {cellAt(calendar_.SelectedRow(), calendar_.SelectedColumn())};
    }
    QString columnDescription(int column) const override { return CellName(calendar_, 0, column); }
    QString rowDescription(int) const override { return {}; }
    // Selection goes by cell, so no row or column counts as selected and requests to select one
    // are refused.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return TCalendar::kColumns; }
    int rowCount() const override { return TCalendar::kRows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The grid has a fixed number of rows and columns and its cells stay the same objects. Changes
    // reach clients as new names of cells, so there is no model change to follow here.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    QVariant currentValue() const override { return calendar_.Day(); }
    void setCurrentValue(const QVariant& value) override {
        TCalendar* calendar = &calendar_;
        const int day = value.toInt();
        // Queued like the other changes, so a day the calendar refuses with an exception ends in
        // the error box and not in the middle of the request.
        Later(widget(), [calendar, day] { calendar->SetDay(day); });
    }
    QVariant maximumValue() const override {
        // Depends on the month shown: 29 for February 2024, 28 for February 2023.
        return DaysInMonth(calendar_.Year(), calendar_.Month());
    }
    QVariant minimumValue() const override { return 1; }
    QVariant minimumStepSize() const override { return 1; }

    // Tells what changed since the last time: the month, the day numbers in
    // the cells, the selected cell and the day.
    void AnnounceChanges();

private:
    // A copy of what listeners were last told. The calendar holds just its present state, so the
    // old texts and the old selected cell have to be kept here to find out what changed.
    struct Shown {
        QString month;
        std::array<QString, kCells> names;
        int row = 0;
        int column = 0;
        int day = 0;
        static Shown Of(const TCalendar& calendar);
    };

    TCalendar& calendar_;
    // Released together with this interface, and the cells with it.
    Parts<kCells> cells_;
    Shown shown_;
};

CalendarAccessible::Shown CalendarAccessible::Shown::Of(const TCalendar& calendar) {
    Shown shown;
    shown.month = ShownMonth(calendar);
    for (int i = 0; i < kCells; ++i) {
        shown.names[static_cast<size_t>(i)] =
            CellName(calendar, i / TCalendar::kColumns, i % TCalendar::kColumns);
    }
    shown.row = calendar.SelectedRow();
    shown.column = calendar.SelectedColumn();
    shown.day = calendar.Day();
    return shown;
}

QAccessibleInterface* CalendarAccessible::cellAt(int row, int column) const {
    // Checked before the slot is computed: a column past the end would otherwise land in the next
    // row, and a row past the end outside the array.
    if (row < 0 || row >= TCalendar::kRows || column < 0 || column >= TCalendar::kColumns) {
        return nullptr;
    }
    return cells_.At(static_cast<size_t>(row * TCalendar::kColumns + column), [this, row, column] {
        return new CalendarCellAccessible(calendar_, row, column);
    });
}

QAccessibleInterface* CalendarAccessible::childAt(int x, int y) const {
    // The point is converted once to the widget's coordinates and compared with local cell boxes,
    // which spares a conversion for each cell and makes no cell objects during the search. A point
    // outside the cells gives null.
    const QPoint point = widget()->mapFromGlobal(ScreenPixels::ToLogical(QPoint(x, y)));
    for (int row = 0; row < TCalendar::kRows; ++row) {
        for (int column = 0; column < TCalendar::kColumns; ++column) {
            if (CellRect(calendar_, row, column).contains(point)) {
                return cellAt(row, column);
            }
        }
    }
    return nullptr;
}

// To be called after the calendar has changed. It compares a fresh snapshot with the last one and
// sends an event for each difference, so a call without a visible change sends nothing.
void CalendarAccessible::AnnounceChanges() {
    const Shown now = Shown::Of(calendar_);
    if (now.month != shown_.month) {
        Announce(QAccessibleEvent(widget(), QAccessible::DescriptionChanged));
        // The month is the name as well while the widget has none, so then both have changed.
        if (widget()->accessibleName().isEmpty()) {
            Announce(QAccessibleEvent(widget(), QAccessible::NameChanged));
        }
    }
    for (int i = 0; i < kCells; ++i) {
        // Another month usually renumbers many cells, while a new day in the same month renames
        // none. Comparing name by name keeps quiet about the cells that look the same.
        if (now.names[static_cast<size_t>(i)] != shown_.names[static_cast<size_t>(i)]) {
            Announce(QAccessibleEvent(child(i), QAccessible::NameChanged));
        }
    }
    if (now.row != shown_.row || now.column != shown_.column) {
        // The old place still names a valid cell, because cells belong to places and not to dates.
        // It loses the selection before the new one gains it.
        Announce(QAccessibleEvent(cellAt(shown_.row, shown_.column), QAccessible::SelectionRemove));
        QAccessibleInterface* selected = cellAt(now.row, now.column);
        Announce(QAccessibleEvent(selected, QAccessible::SelectionAdd));
        // Without the keyboard focus on the calendar a focus event would draw a screen reader away
        // from the control the user is in, for example when a month is chosen in a list.
        if (widget()->hasFocus()) {
            Announce(QAccessibleEvent(selected, QAccessible::Focus));
        }
    }
    // Tested apart from the cell, since either can change alone. From 15 March to 15 April 2024
    // the day moves from a Friday to a Monday: the selected cell changes, but the value stays 15
    // and is not announced.
    if (now.day != shown_.day) {
        Announce(QAccessibleValueChangeEvent(widget(), now.day));
    }
    // Stored last, because the steps above still need the old state.
    shown_ = now;
}

// ---- The factory ---------------------------------------------------------------------

QAccessibleInterface* LineEditInterface(QLineEdit* edit, TControl* control) {
    // The control may be null, as for a line edit that was not registered; the cast then gives
    // null too and the plain text field is chosen.
    if (auto* spinEdit = dynamic_cast<TSpinEdit*>(control)) {
        return new SpinEditAccessible(*spinEdit);
    }
    return new LineEditAccessible(edit);
}

// Chooses by the control behind the widget; Qt's own interfaces serve the rest.
QAccessibleInterface* CreateInterface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    // May be null, which is why line edits are dealt with before the test for it.
    TControl* control = ControlOf(widget);
    // Every line edit, the edit field of a combo box included, takes edits as the user's.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return LineEditInterface(edit, control);
    }
    if (control == nullptr) {
        return nullptr;
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return new LabelAccessible(label, *control);
    }
    if (auto* calendar = dynamic_cast<TCalendar*>(control)) {
        return new CalendarAccessible(*calendar);
    }
    if (auto* button = dynamic_cast<TSpinButton*>(control)) {
        return new SpinButtonAccessible(*button);
    }
    if (auto* sheet = dynamic_cast<TTabSheet*>(control)) {
        return new TabSheetAccessible(*sheet);
    }
    // Pictures and forms need no behaviour of their own, just a fitting role, so Qt's widget
    // interface is used as it is.
    if (dynamic_cast<TImage*>(control) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    if (dynamic_cast<TForm*>(control) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    }
    return nullptr;
}

QAccessibleInterface* CreateScreenInterface(const QString& className, QObject* object) {
    // The wrapper is applied here, in one place, and is called even when CreateInterface() gave
    // null, so widgets left to Qt pass through it as well.
    return ScreenPixels::Wrap(object, CreateInterface(className, object));
}

}  // namespace

namespace Accessibility {

// Has to come before the first request for a widget: Qt keeps the interface it has made for an
// object and does not ask the factory again.
void Install() {
    QAccessible::installFactory(CreateScreenInterface);
}

// Needed before the widget's interface is first asked for, as the factory chooses by this
// property. Just the address is stored, so the control must live as long as its widget can be
// queried.
void Register(TControl& control) {
    control.Widget()->setProperty(kControlProperty,
                                  QVariant::fromValue(static_cast<void*>(&control)));
}

void CalendarChanged(const TCalendar& calendar) {
    // Taking a snapshot of the whole grid at each change would be wasted work while nobody
    // listens.
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(calendar.Widget());
    // The query gives the wrapper, so it is taken off to reach the calendar's own interface. If
    // this call is what creates the interface, its snapshot is already the new state and nothing
    // is announced.
    if (auto* table = dynamic_cast<CalendarAccessible*>(ScreenPixels::Unwrap(iface))) {
        table->AnnounceChanges();
    }
}

void GreyedChanged(const TControl& control) {
    // Grey text counts as disabled in LabelAccessible alone, so for other widgets there is no
    // change of state to report.
    if (!QAccessible::isActive() || qobject_cast<QLabel*>(control.Widget()) == nullptr) {
        return;
    }
    QAccessible::State changed;
    // The event marks which states have changed, not their new values. The same event therefore
    // serves for turning grey and for turning back, and listeners read the present value from
    // state().
    changed.disabled = true;
    Announce(QAccessibleStateChangeEvent(control.Widget(), changed));
}

}  // namespace Accessibility
