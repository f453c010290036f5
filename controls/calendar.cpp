// SPDX-License-Identifier: MIT
#include "controls/calendar.h"

#include <qdrawutil.h>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QWidget>
#include <algorithm>
#include <array>
#include <set>

#include "controls/accessible.h"
#include "controls/look.h"
#include "runtime/date_time.h"
#include "runtime/format_settings.h"

namespace {

QRect CellRect(const TCalendar& calendar, int row, int column) {
    const TCalendar::CellBox box = calendar.CellBounds(row, column);
    return QRect(box.left, box.top, box.width, box.height);
}

// A day name needs a pixel of the header's face on either side, or two
// neighbouring names read as one word.
constexpr int kNamePadding = 1;

using DayNames = std::array<QString, 7>;

DayNames ToQStrings(const std::array<std::string, 7>& names) {
    DayNames result;
    std::transform(names.begin(), names.end(), result.begin(),
                   [](const std::string& name) { return QString::fromStdString(name); });
    return result;
}

bool AllFit(const DayNames& names, const QFontMetrics& metrics, int width) {
    return std::all_of(names.begin(), names.end(), [&](const QString& name) {
        return metrics.horizontalAdvance(name) <= width;
    });
}

bool AllDistinct(const DayNames& names) {
    std::set<QString> seen;
    return std::all_of(names.begin(), names.end(), [&](const QString& name) {
        return name.isEmpty() || seen.insert(name).second;
    });
}

// The first count characters as the reader sees them (a letter with its
// marks, a surrogate pair), never half of one.
QString FirstGraphemes(const QString& text, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count && end >= 0 && end < text.size(); ++i) {
        end = finder.toNextBoundary();
    }
    return end < 0 ? text : text.left(end);
}

// The header's names, weekday order from Sunday: the short names where all
// seven fit; else the locale's narrow names where they fit and still tell the
// days apart (Arabic, Persian, Chinese, where short names are whole words);
// else the short names cut to the most characters at which all seven fit and
// differ ("We", "Th" in English); else the narrow names that fit, or
// the short ones clipped to their cells.
DayNames HeaderNames(const QFontMetrics& metrics, int cellWidth) {
    const TFormatSettings& settings = FormatSettings();
    const int width = cellWidth - 2 * kNamePadding;
    const DayNames shortNames = ToQStrings(settings.ShortDayNames);
    if (AllFit(shortNames, metrics, width)) {
        return shortNames;
    }
    const DayNames narrow = ToQStrings(settings.NarrowDayNames);
    if (!narrow[0].isEmpty() && AllDistinct(narrow) && AllFit(narrow, metrics, width)) {
        return narrow;
    }
    for (int count = 3; count >= 1; --count) {
        DayNames cut;
        std::transform(shortNames.begin(), shortNames.end(), cut.begin(),
                       [count](const QString& name) { return FirstGraphemes(name, count); });
        if (AllDistinct(cut) && AllFit(cut, metrics, width)) {
            return cut;
        }
    }
    return !narrow[0].isEmpty() && AllFit(narrow, metrics, width) ? narrow : shortNames;
}

class CalendarWidget : public QWidget {
public:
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
    bool selecting_ = false;
};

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
    for (int column = 0; column + 1 < TCalendar::kColumns; ++column) {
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
    qDrawWinPanel(&painter, rect(), palette(), true);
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
    selecting_ = true;
    owner_.SelectCell(row, column);
}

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
    selecting_ = false;
    owner_.CommitSelection();
}

void CalendarWidget::MoveSelection(int row, int column) {
    row = std::clamp(row, 1, TCalendar::kRows - 1);
    column = std::clamp(column, 0, TCalendar::kColumns - 1);
    owner_.SelectCell(row, column);
    owner_.CommitSelection();
}

void CalendarWidget::keyPressEvent(QKeyEvent* event) {
    const int row = owner_.SelectedRow();
    const int column = owner_.SelectedColumn();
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
            QWidget::keyPressEvent(event);
            return;
    }
}

// ---- Accessibility -------------------------------------------------------------

using Accessibility::Announce;
using Accessibility::Later;
using Accessibility::PartAccessible;

constexpr int kCells = TCalendar::kRows * TCalendar::kColumns;

// A day reads as the whole date, "woensdag 20 maart 2024", in the locale's
// names: moving through the grid, the reader hears which day it is on.
QString CellName(const TCalendar& calendar, int row, int column) {
    const int day = row > 0 ? calendar.DayAt(row, column) : 0;
    if (day <= 0) {
        return QString::fromStdString(calendar.CellText(row, column));
    }
    const TFormatSettings& settings = FormatSettings();
    const int weekday = DayOfWeek(EncodeDate(calendar.Year(), calendar.Month(), day));
    if (weekday < 1 || weekday > 7) {
        return QString::number(day);
    }
    return QString::fromStdString(settings.LongDayNames[static_cast<size_t>(weekday - 1)]) + u' ' +
           QString::number(day) + u' ' +
           QString::fromStdString(
               settings.LongMonthNames[static_cast<size_t>(calendar.Month() - 1)]) +
           u' ' + QString::number(calendar.Year());
}

// "december 2026", in the locale's month names as the grid uses its day names.
QString ShownMonth(const TCalendar& calendar) {
    const auto month = static_cast<size_t>(calendar.Month() - 1);
    return QString::fromStdString(FormatSettings().LongMonthNames[month]) + u' ' +
           QString::number(calendar.Year());
}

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
        if (IsDay()) {
            state.selectable = true;
            state.focusable = true;
            state.selected = isSelected();
            state.focused = state.selected && Widget()->hasFocus();
        }
        return state;
    }

    bool isSelected() const override {
        return IsDay() && row_ == calendar_.SelectedRow() && column_ == calendar_.SelectedColumn();
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        if (row_ == 0) {
            return {};
        }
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
        const int day = value.toInt();
        Later(widget(), [calendar, day] { calendar->SetDay(day); });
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
    if (row < 0 || row >= TCalendar::kRows || column < 0 || column >= TCalendar::kColumns) {
        return nullptr;
    }
    return cells_.At(static_cast<size_t>(row * TCalendar::kColumns + column), [this, row, column] {
        return new CalendarCellAccessible(calendar_, row, column);
    });
}

QAccessibleInterface* CalendarAccessible::childAt(int x, int y) const {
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
        Announce(QAccessibleEvent(cellAt(shown_.row, shown_.column), QAccessible::SelectionRemove));
        QAccessibleInterface* selected = cellAt(now.row, now.column);
        Announce(QAccessibleEvent(selected, QAccessible::SelectionAdd));
        if (widget()->hasFocus()) {
            Announce(QAccessibleEvent(selected, QAccessible::Focus));
        }
    }
    if (now.day != shown_.day) {
        Announce(QAccessibleValueChangeEvent(widget(), now.day));
    }
    shown_ = now;
}

QAccessibleInterface* CalendarFactory(const QString&, QObject* object) {
    auto* widget = dynamic_cast<CalendarWidget*>(object);
    return widget != nullptr ? AssistiveView::Wrap(object, new CalendarAccessible(widget->Owner()))
                             : nullptr;
}

// Only an interface assistive technology has asked for has listeners to tell.
void AnnounceChanges(const TCalendar& calendar) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(calendar.Widget());
    if (auto* table = dynamic_cast<CalendarAccessible*>(AssistiveView::Unwrap(iface))) {
        table->AnnounceChanges();
    }
}

}  // namespace

TCalendar::TCalendar(TWinControl* parent)
    : TWinControl(parent, new CalendarWidget(*this, parent->ClientWidget())) {
    QAccessible::installFactory(CalendarFactory);
    SetColor(clWindow);
    Word year = 0;
    Word month = 0;
    Word day = 0;
    DecodeDate(Now(), year, month, day);
    year_ = year;
    month_ = month;
    day_ = day;
    PlaceSelection();
    SetTabStop(true);
    ApplyLook();
}

void TCalendar::SetYear(int value) {
    SetDatePart(Part::Year, value);
}
void TCalendar::SetMonth(int value) {
    SetDatePart(Part::Month, value);
}
void TCalendar::SetDay(int value) {
    SetDatePart(Part::Day, value);
}

void TCalendar::SetDatePart(Part part, int value) {
    if (value <= 0) {
        return;
    }
    int year = year_;
    int month = month_;
    int day = day_;
    switch (part) {
        case Part::Year:
            if (value == year) {
                return;
            }
            year = value;
            break;
        case Part::Month:
            if (value > 12 || value == month) {
                return;
            }
            month = value;
            break;
        case Part::Day:
            if (value > DaysInMonth(year, month) || value == day) {
                return;
            }
            day = value;
            break;
    }
    EncodeDate(year, month, day);  // throws for an impossible date, changing nothing
    year_ = year;
    month_ = month;
    day_ = day;
    useCurrentDate_ = false;
    PlaceSelection();
    Widget()->update();
    AnnounceChanges(*this);
    RaiseEvent(OnChange, this);
}

void TCalendar::SetStartOfWeek(int day) {
    startOfWeek_ = ((day % 7) + 7) % 7;
    PlaceSelection();
    Widget()->update();
}

void TCalendar::SetGridLineWidth(int width) {
    gridLineWidth_ = std::max(0, width);
    Widget()->update();
}

TCalendar::CellBox TCalendar::CellBounds(int row, int column) const {
    return {kBorder + column * (ColumnWidth() + gridLineWidth_),
            kBorder + row * (RowHeight() + gridLineWidth_), ColumnWidth(), RowHeight()};
}

int TCalendar::ColumnWidth() const {
    return (Width() - 2 * kBorder - (kColumns - 1) * gridLineWidth_) / kColumns;
}

int TCalendar::RowHeight() const {
    return (Height() - 2 * kBorder - (kRows - 1) * gridLineWidth_) / kRows;
}

int TCalendar::FirstColumn() const {
    // DayOfWeek counts Sunday as 1; columns start at StartOfWeek.
    const int weekday = DayOfWeek(EncodeDate(year_, month_, 1)) - 1;
    return (weekday - startOfWeek_ + 7) % 7;
}

int TCalendar::DayAt(int row, int column) const {
    if (row < 1 || row >= kRows || column < 0 || column >= kColumns) {
        return 0;
    }
    const int day = 7 * (row - 1) + column - FirstColumn() + 1;
    return day >= 1 && day <= DaysInMonth(year_, month_) ? day : 0;
}

std::string TCalendar::CellText(int row, int column) const {
    if (row == 0 && column >= 0 && column < kColumns) {
        const DayNames names = HeaderNames(QFontMetrics(Widget()->font()), ColumnWidth());
        return names[static_cast<size_t>((startOfWeek_ + column) % 7)].toStdString();
    }
    const int day = DayAt(row, column);
    return day > 0 ? std::to_string(day) : std::string();
}

void TCalendar::PlaceSelection() {
    const int index = day_ - 1 + FirstColumn();
    selectedRow_ = index / 7 + 1;
    selectedColumn_ = index % 7;
}

bool TCalendar::SelectCell(int row, int column) {
    if (DayAt(row, column) == 0) {
        return false;
    }
    if (row != selectedRow_ || column != selectedColumn_) {
        selectedRow_ = row;
        selectedColumn_ = column;
        Widget()->update();
        AnnounceChanges(*this);
    }
    return true;
}

void TCalendar::CommitSelection() {
    SetDay(DayAt(selectedRow_, selectedColumn_));
}
