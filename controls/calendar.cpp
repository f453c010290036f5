// SPDX-License-Identifier: MIT
#include "controls/calendar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <array>

#include "controls/access/accessible.h"
#include "controls/access/interface_factory.h"
#include "controls/access/screen_pixels.h"
#include "controls/base/bounds_rect.h"
#include "controls/base/frame_style.h"
#include "controls/base/look.h"
#include "controls/base/text_fit.h"
#include "runtime/date_time.h"
#include "runtime/exceptions.h"
#include "runtime/format_settings.h"

namespace {

QRect CellRect(const TCalendar& calendar, int row, int column) {
    return ToRect(calendar.CellBounds(row, column));
}

// A day name needs a pixel of the header's face on either side, or two
// neighbouring names read as one word.
constexpr int kNamePadding = 1;

// Writes straight into the result without an inserter, so DayNames must already have room for the
// seven names. The order is kept: index 0 stays Sunday, which CellText counts on.
TextFit::DayNames ToQStrings(const std::array<std::string, 7>& names) {
    TextFit::DayNames result;
    std::transform(names.begin(), names.end(), result.begin(),
                   [](const std::string& name) { return QString::fromStdString(name); });
    return result;
}

// The header's names in the locale's words, weekday order from Sunday.
TextFit::DayNames HeaderNames(const QFontMetrics& metrics, int cellWidth) {
    // The padding comes off both sides before the names are fitted: a cell 30 pixels wide leaves
    // 28 for a name.
    const TFormatSettings& settings = FormatSettings();
    return TextFit::FittingDayNames(ToQStrings(settings.ShortDayNames),
                                    ToQStrings(settings.NarrowDayNames), metrics,
                                    cellWidth - 2 * kNamePadding);
}

// Draws the grid and turns mouse and keys into calls on its owner. It keeps no date or selection
// of its own; those are read from the calendar at each paint and key press.
class CalendarWidget : public QWidget {
public:
    // Runs while TCalendar's base class is still being built, before the calendar's own members
    // exist. It may store the reference but must not call the owner yet.
    CalendarWidget(TCalendar& owner, QWidget* parent) : QWidget(parent), owner_(owner) {}
    TCalendar& Owner() const { return owner_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The cell under a point, or false outside the grid.
    bool CellAt(const QPoint& point, int& row, int& column) const;
    QRect CellRect(int row, int column) const { return ::CellRect(owner_, row, column); }
    void MoveSelection(int row, int column);
    void PaintGridLines(QPainter& painter) const;

    TCalendar& owner_;
    // True from a left press on a cell below the header until the left button is released. Mouse
    // moves outside that span select nothing.
    bool selecting_ = false;
};

// Tries the cells one by one, so a point on a line between two cells counts as outside too. On
// false, row and column have run past the grid and must not be used.
bool CalendarWidget::CellAt(const QPoint& point, int& row, int& column) const {
    for (row = 0; row < TCalendar::kRows; ++row) {
        for (column = 0; column < TCalendar::kColumns; ++column) {
            if (CellRect(row, column).contains(point)) {
                return true;
            }
        }
    }
    return false;
}

// The lines fill the gaps between cells; the spare pixels beyond the last
// column and row stay empty.
void CalendarWidget::PaintGridLines(QPainter& painter) const {
    const int line = owner_.GridLineWidth();
    if (line == 0) {
        return;
    }
    const QColor color = ToQColor(clBtnFace);
    const QRect last = CellRect(TCalendar::kRows - 1, TCalendar::kColumns - 1);
    const int right = last.right();
    const int bottom = last.bottom();
    // Stops one short of the last column, because lines go between cells and none follows the
    // last.
    for (int column = 0; column + 1 < TCalendar::kColumns; ++column) {
        // QRect's right() is the last pixel inside, so the gap starts one further: a cell at x 10
        // and 30 wide has right() 39, and its line starts at 40. The + 1 in the line's length
        // below is there for the same reason.
        const int x = CellRect(0, column).right() + 1;
        painter.fillRect(QRect(x, TCalendar::kBorder, line, bottom - TCalendar::kBorder + 1),
                         color);
    }
    for (int row = 0; row + 1 < TCalendar::kRows; ++row) {
        const int y = CellRect(row, 0).bottom() + 1;
        painter.fillRect(QRect(TCalendar::kBorder, y, right - TCalendar::kBorder + 1, line), color);
    }
}

void CalendarWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(owner_.Color()));
    FrameStyle::WinPanel(painter, rect(), palette(), true);
    PaintGridLines(painter);
    const QColor text = ToQColor(owner_.Font().Color());
    const QFontMetrics metrics(font());
    for (int row = 0; row < TCalendar::kRows; ++row) {
        for (int column = 0; column < TCalendar::kColumns; ++column) {
            const QRect cell = CellRect(row, column);
            const QString label = QString::fromStdString(owner_.CellText(row, column));
            QColor pen = text;
            if (row == 0) {
                painter.fillRect(cell, ToQColor(clBtnFace));
            } else if (!label.isEmpty()) {
                if (row == owner_.SelectedRow() && column == owner_.SelectedColumn()) {
                    painter.fillRect(cell, ToQColor(clHighlight));
                    pen = ToQColor(clHighlightText);
                }
            }
            if (label.isEmpty()) {
                continue;
            }
            // Centred, fractions dropped; kept inside its cell whatever its width.
            const int x = cell.x() + (cell.width() - metrics.horizontalAdvance(label)) / 2;
            const int y = cell.y() + (cell.height() - metrics.height()) / 2;
            painter.setPen(pen);
            painter.setClipRect(cell);
            painter.drawText(x, y + metrics.ascent(), label);
            painter.setClipping(false);
        }
    }
}

void CalendarWidget::mousePressEvent(QMouseEvent* event) {
    // Any button gives the calendar the focus, even on the border or the header; choosing a day
    // takes the left one.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The header row and the spare pixels outside the cells start no selecting.
    int row = 0;
    int column = 0;
    if (!CellAt(event->position().toPoint(), row, column) || row == 0) {
        return;
    }
    // Set whether or not the pressed cell holds a day. SelectCell refuses an empty cell, but the
    // drag that began there can still go on to a day.
    selecting_ = true;
    owner_.SelectCell(row, column);
}

// Dragging moves the selection without raising OnChange; that waits for the release. Over an empty
// cell, a line or the outside, the selection stays on the last day it reached.
void CalendarWidget::mouseMoveEvent(QMouseEvent* event) {
    int row = 0;
    int column = 0;
    if (selecting_ && CellAt(event->position().toPoint(), row, column)) {
        owner_.SelectCell(row, column);
    }
}

void CalendarWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !selecting_) {
        return;
    }
    // Cleared before the commit, which runs the program's OnChange handler: mouse moves that
    // arrive while the handler is at work then no longer drag the selection.
    selecting_ = false;
    // Commits the last selected day, wherever the pointer is by now. A drag across five days thus
    // raises OnChange at most once.
    owner_.CommitSelection();
}

// Brings the target inside the day rows, then selects and commits at once, unlike a drag. Nothing
// wraps: Left in column 0 asks for -1, becomes 0 and stays in its week. If the target cell is
// empty, SelectCell leaves the selection alone and the commit applies to the day already selected.
void CalendarWidget::MoveSelection(int row, int column) {
    row = std::clamp(row, 1, TCalendar::kRows - 1);
    column = std::clamp(column, 0, TCalendar::kColumns - 1);
    owner_.SelectCell(row, column);
    owner_.CommitSelection();
}

void CalendarWidget::keyPressEvent(QKeyEvent* event) {
    const int row = owner_.SelectedRow();
    const int column = owner_.SelectedColumn();
    // The number of week rows. Added to or taken from any of them it passes the end, so the clamp
    // in MoveSelection turns Page Up into the first week row and Page Down into the last. With
    // seven rows, row 3 would go to -3 and end at 1.
    const int page = TCalendar::kRows - 1;
    switch (event->key()) {
        case Qt::Key_Left:
            MoveSelection(row, column - 1);
            break;
        case Qt::Key_Right:
            MoveSelection(row, column + 1);
            break;
        case Qt::Key_Up:
            MoveSelection(row - 1, column);
            break;
        case Qt::Key_Down:
            MoveSelection(row + 1, column);
            break;
        case Qt::Key_Home:
            MoveSelection(row, 0);
            break;
        case Qt::Key_End:
            MoveSelection(row, TCalendar::kColumns - 1);
            break;
        case Qt::Key_PageUp:
            MoveSelection(row - page, column);
            break;
        case Qt::Key_PageDown:
            MoveSelection(row + page, column);
            break;
        default:
            // QWidget leaves the event ignored, so a key the calendar has no use for travels on to
            // its parent.
            QWidget::keyPressEvent(event);
            return;
    }
}

// ---- Accessibility -------------------------------------------------------------

using Accessibility::Announce;
using Accessibility::Later;
using Accessibility::PartAccessible;

// Counts the header row too. A cell's index is row times columns plus column, so the header's
// cells come first.
constexpr int kCells = TCalendar::kRows * TCalendar::kColumns;

// A day reads as the whole date, "woensdag 20 maart 2024", in the locale's
// names: moving through the grid, the reader hears which day it is on.
QString DayName(const TCalendar& calendar, int row, int column) {
    // The header row has no days, so it skips DayAt and falls through to CellText, which gives the
    // weekday's name; an empty cell gives an empty string.
    const int day = row > 0 ? calendar.DayAt(row, column) : 0;
    if (day <= 0) {
        return QString::fromStdString(calendar.CellText(row, column));
    }
    const TFormatSettings& settings = FormatSettings();
    const int weekday = DayOfWeek(EncodeDate(calendar.Year(), calendar.Month(), day));
    // The weekday indexes a table of seven names below, so anything outside 1 to 7 must stop here.
    // The bare day number is read instead.
    if (weekday < 1 || weekday > 7) {
        return QString::number(day);
    }
    return QString::fromStdString(settings.LongDayNames[static_cast<size_t>(weekday - 1)]) + u' ' +
           QString::number(day) + u' ' +
           QString::fromStdString(
               settings.LongMonthNames[static_cast<size_t>(calendar.Month() - 1)]) +
           u' ' + QString::number(calendar.Year());
}

// The chosen day adds the calendar's word for it: "…, geselecteerd".
QString CellName(const TCalendar& calendar, int row, int column) {
    // Since the word belongs to the name, moving the selection renames two cells, the one left and
    // the one reached. AnnounceChanges finds both by comparing names. With an empty word the names
    // don't depend on the selection.
    QString name = DayName(calendar, row, column);
    const std::string& word = calendar.AccessibleSelectedWord();
    if (!word.empty() && calendar.DayAt(row, column) > 0 && row == calendar.SelectedRow() &&
        column == calendar.SelectedColumn()) {
        name += QStringLiteral(", ") + QString::fromStdString(word);
    }
    return name;
}

// "december 2026", in the locale's month names as the grid uses its day names.
QString ShownMonth(const TCalendar& calendar) {
    const auto month = static_cast<size_t>(calendar.Month() - 1);
    return QString::fromStdString(FormatSettings().LongMonthNames[month]) + u' ' +
           QString::number(calendar.Year());
}

// Qt 6.8: the AT-SPI bridge serves a cell's table-cell interface (Qt 6.4's
// serves none, so on 6.4 a reader finds a cell's table only by its role), and
// Orca 48 takes the table a cell names for a table whatever the grid's role:
// it reads the whole week row on a move to another row and the column's day
// name on a move to another column. On a Qt past 6.4 a cell names neither its
// table nor its header, so that a reader sees the grid as on Qt 6.4 and reads
// the day alone; pinned by accessibility.orca.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
constexpr bool kCellNamesItsTable = false;
#else
constexpr bool kCellNamesItsTable = true;
#endif

class CalendarCellAccessible : public PartAccessible,
                               public QAccessibleTableCellInterface,
                               public QAccessibleActionInterface {
public:
    CalendarCellAccessible(TCalendar& calendar, int row, int column)
        : PartAccessible(calendar.Widget()), calendar_(calendar), row_(row), column_(column) {}

    // Each interface is a base of its own at its own address within the object. The casts give the
    // address that belongs to the type asked for; a plain this would be wrong once it passes
    // through void*.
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
        if (IsDay()) {
            state.selectable = true;
            state.focusable = true;
            state.selected = isSelected();
            // Keyboard focus belongs to the widget, so the selected day reports it on the widget's
            // behalf. This has to agree with focusChild of the calendar's interface.
            state.focused = state.selected && Widget()->hasFocus();
        }
        return state;
    }

    bool isSelected() const override {
        return IsDay() && row_ == calendar_.SelectedRow() && column_ == calendar_.SelectedColumn();
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        if (row_ == 0 || !kCellNamesItsTable) {
            return {};
        }
        return {parent()->tableInterface()->cellAt(0, column_)};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return kCellNamesItsTable ? parent() : nullptr; }

    QStringList actionNames() const override {
        return IsDay() ? QStringList{pressAction()} : QStringList{};
    }
    // A press is a click on the cell: the calendar takes the focus and the day
    // is chosen.
    void doAction(const QString& name) override {
        // Checked again although actionNames offers the press on days alone: the month may have
        // changed since the names were asked for.
        if (name != pressAction() || !IsDay()) {
            return;
        }
        // The call is put off, so it takes copies of the position and the calendar's address and
        // doesn't need this interface to live until then. By that time the cell may be empty;
        // SelectCell then returns false and nothing is committed.
        TCalendar* calendar = &calendar_;
        const int row = row_;
        const int column = column_;
        Later(Widget(), [calendar, row, column] {
            calendar->SetFocus();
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
// Its role is a grouping, not a table: Orca reads every cell of a row in a
// table's role on each move to another row, where the reader wants the day.
// The table interface stays, for the cells' rows and columns and headers.
class CalendarAccessible : public QAccessibleWidget,
                           public QAccessibleTableInterface,
                           public QAccessibleValueInterface {
public:
    explicit CalendarAccessible(CalendarWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Grouping),
          calendar_(widget->Owner()),
          shown_(Shown::Of(calendar_)) {}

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
        // A name set on the widget wins. Without one the shown month serves as name as well as
        // description, which is why AnnounceChanges reports a change of month under both.
        const bool named = !widget()->accessibleName().isEmpty();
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
        // The reverse of the index made in cellAt: with seven columns, child 9 is row 1, column 2.
        return cellAt(index / TCalendar::kColumns, index % TCalendar::kColumns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return cells_.IndexOf(child);
    }
    // The chosen day holds the focus while the calendar has it.
    QAccessibleInterface* focusChild() const override {
        return widget()->hasFocus() ? cellAt(calendar_.SelectedRow(), calendar_.SelectedColumn())
                                    : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 1; }
    QList<QAccessibleInterface*> selectedCells() const override {
        return {cellAt(calendar_.SelectedRow(), calendar_.SelectedColumn())};
    }
    QString columnDescription(int column) const override { return CellName(calendar_, 0, column); }
    QString rowDescription(int) const override { return {}; }
    // Whole rows and columns can't be selected, so these report none and the select calls refuse.
    // A day is chosen through its cell's press action or through the calendar's value.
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
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    QVariant currentValue() const override { return calendar_.Day(); }
    void setCurrentValue(const QVariant& value) override {
        TCalendar* calendar = &calendar_;
        if (const std::optional<int> day = Accessibility::WholeNumber(value)) {
            Later(widget(), [calendar, day] { calendar->SetDay(*day); });
        }
    }
    QVariant maximumValue() const override {
        return DaysInMonth(calendar_.Year(), calendar_.Month());
    }
    QVariant minimumValue() const override { return 1; }
    QVariant minimumStepSize() const override { return 1; }

    // Tells what changed since the last time: the month, the day numbers in
    // the cells, the selected cell and the day.
    void AnnounceChanges();

private:
    // What listeners were last told. Changes are found by comparing a fresh copy with this one, so
    // callers needn't say what they changed.
    struct Shown {
        QString month;
        std::array<QString, kCells> names;
        int row = 0;
        int column = 0;
        int day = 0;
        static Shown Of(const TCalendar& calendar);
    };

    TCalendar& calendar_;
    Accessibility::Parts<kCells> cells_;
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
    // Both must be checked before they are folded into one index: with seven columns, row 0 column
    // 8 would otherwise pass for index 8, the cell at row 1 column 1.
    if (row < 0 || row >= TCalendar::kRows || column < 0 || column >= TCalendar::kColumns) {
        return nullptr;
    }
    return cells_.At(static_cast<size_t>(row * TCalendar::kColumns + column), [this, row, column] {
        return new CalendarCellAccessible(calendar_, row, column);
    });
}

QAccessibleInterface* CalendarAccessible::childAt(int x, int y) const {
    const QPoint point = widget()->mapFromGlobal(ScreenPixels::ToLogical(QPoint(x, y), window()));
    for (int row = 0; row < TCalendar::kRows; ++row) {
        for (int column = 0; column < TCalendar::kColumns; ++column) {
            if (CellRect(calendar_, row, column).contains(point)) {
                return cellAt(row, column);
            }
        }
    }
    return nullptr;
}

void CalendarAccessible::AnnounceChanges() {
    const Shown now = Shown::Of(calendar_);
    if (now.month != shown_.month) {
        Announce(QAccessibleEvent(widget(), QAccessible::DescriptionChanged));
        if (widget()->accessibleName().isEmpty()) {
            Announce(QAccessibleEvent(widget(), QAccessible::NameChanged));
        }
    }
    for (int i = 0; i < kCells; ++i) {
        if (now.names[static_cast<size_t>(i)] != shown_.names[static_cast<size_t>(i)]) {
            Announce(QAccessibleEvent(child(i), QAccessible::NameChanged));
        }
    }
    if (now.row != shown_.row || now.column != shown_.column) {
        // The old cell gives up the selection before the new one takes it. The old position comes
        // from the snapshot, since the calendar itself has already moved on.
        Announce(QAccessibleEvent(cellAt(shown_.row, shown_.column), QAccessible::SelectionRemove));
        QAccessibleInterface* selected = cellAt(now.row, now.column);
        Announce(QAccessibleEvent(selected, QAccessible::SelectionAdd));
        if (widget()->hasFocus()) {
            Announce(QAccessibleEvent(selected, QAccessible::Focus));
        }
    }
    // Kept apart from the selected cell, because the two can change separately: the same day
    // number may sit in another cell after a change of month.
    if (now.day != shown_.day) {
        Announce(QAccessibleValueChangeEvent(widget(), now.day));
    }
    // Replaced last, as every comparison above needs the old state.
    shown_ = now;
}

// Only an interface assistive technology has asked for has listeners to tell.
void AnnounceChanges(const TCalendar& calendar) {
    if (!QAccessible::isActive()) {
        return;
    }
    // The query gives the view around the interface, so it is unwrapped before the cast. If the
    // query is what creates the interface, its snapshot already holds the new state and nothing is
    // announced.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(calendar.Widget());
    if (auto* table = dynamic_cast<CalendarAccessible*>(AssistiveView::Unwrap(iface))) {
        table->AnnounceChanges();
    }
}

}  // namespace

namespace {

// Today, or false when the clock shows no day of the years 1 to 9999: the
// system's clock then throws, and any other value decodes as no date.
bool ReadToday(int& year, int& month, int& day) {
    Word y = 0;
    Word m = 0;
    Word d = 0;
    try {
        DecodeDate(Now(), y, m, d);
    } catch (const EConvertError&) {
        return false;
    }
    year = y;
    month = m;
    day = d;
    // Year 0 is how a value that is no date comes out of DecodeDate. The results are written even
    // then, and left untouched after an exception, so callers may use them only on true.
    return y != 0;
}

}  // namespace

TCalendar::TCalendar(TWinControl* parent)
    : TWinControl(parent, new CalendarWidget(*this, parent->ClientWidget())) {
    Accessibility::InstallInterface<CalendarWidget, CalendarAccessible>();
    SetColor(clWindow);
    // A clock it cannot show leaves the calendar on its first day instead of
    // failing the form being made around it; the fault is the clock's, and the
    // next reading of the clock reports it where the program can show it.
    int year = 0;
    int month = 0;
    int day = 0;
    if (ReadToday(year, month, day)) {
        grid_.SetDate(year, month, day);
    }
    SetTabStop(true);
    ApplyLook();
}

void TCalendar::SetYear(int value) {
    SetDatePart(MonthGrid::Part::Year, value);
}
void TCalendar::SetMonth(int value) {
    SetDatePart(MonthGrid::Part::Month, value);
}
void TCalendar::SetDay(int value) {
    SetDatePart(MonthGrid::Part::Day, value);
}

void TCalendar::SetDatePart(MonthGrid::Part part, int value) {
    // The common path of the three setters. When the grid returns false, nothing is repainted,
    // announced or raised, and useCurrentDate_ keeps its value.
    if (!grid_.SetPart(part, value)) {
        return;
    }
    useCurrentDate_ = false;
    Changed();
    // Comes last, so that the handler finds the new date in place and the announcement already
    // made.
    RaiseEvent(OnChange, this);
}

void TCalendar::Changed() {
    // update() merely queues a repaint, while the announcement below goes out at once.
    Widget()->update();
    AnnounceChanges(*this);
}

void TCalendar::SetStartOfWeek(int day) {
    if (grid_.StartOfWeek() == ((day % 7) + 7) % 7) {
        return;
    }
    grid_.SetStartOfWeek(day);
    Widget()->update();
}

void TCalendar::SetAccessibleSelectedWord(const std::string& word) {
    if (accessibleSelectedWord_ == word) {
        return;
    }
    accessibleSelectedWord_ = word;
    AnnounceChanges(*this);
}

void TCalendar::SetGridLineWidth(int width) {
    const int lineWidth = std::max(0, width);
    if (gridLineWidth_ == lineWidth) {
        return;
    }
    gridLineWidth_ = lineWidth;
    Widget()->update();
}

Bounds TCalendar::CellBounds(int row, int column) const {
    return {kBorder + column * (ColumnWidth() + gridLineWidth_),
            kBorder + row * (RowHeight() + gridLineWidth_), ColumnWidth(), RowHeight()};
}

int TCalendar::ColumnWidth() const {
    // Borders and the lines between columns come off first, and the division drops the rest. With
    // seven columns, a border of 2 and lines of 1, a width of 214 leaves 204, so 29 for each
    // column and 1 pixel spare at the right.
    return (Width() - 2 * kBorder - (kColumns - 1) * gridLineWidth_) / kColumns;
}

int TCalendar::RowHeight() const {
    return (Height() - 2 * kBorder - (kRows - 1) * gridLineWidth_) / kRows;
}

std::string TCalendar::CellText(int row, int column) const {
    if (row == 0 && column >= 0 && column < kColumns) {
        const TextFit::DayNames names = HeaderNames(QFontMetrics(Widget()->font()), ColumnWidth());
        // The names start at Sunday, the columns at StartOfWeek. With a start of 1, column 0 shows
        // name 1, and column 6 wraps from 7 to name 0, Sunday.
        return names[static_cast<size_t>((StartOfWeek() + column) % 7)].toStdString();
    }
    const int day = DayAt(row, column);
    return day > 0 ? std::to_string(day) : std::string();
}

// True means that the cell holds a day, not that the selection moved: selecting the chosen day
// again returns true without a repaint. It never raises OnChange; a caller that wants the choice
// to count follows it with CommitSelection.
bool TCalendar::SelectCell(int row, int column) {
    if (DayAt(row, column) == 0) {
        return false;
    }
    if (grid_.Select(row, column)) {
        Changed();
    }
    return true;
}

void TCalendar::CommitSelection() {
    // Goes through SetDay, so a day chosen by mouse, key or assistive technology clears
    // useCurrentDate_ and raises OnChange just as one set by the program does.
    SetDay(DayAt(SelectedRow(), SelectedColumn()));
}
