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

#include "controls/accessibility.h"
#include "controls/look.h"
#include "runtime/date_time.h"
#include "runtime/format_settings.h"

namespace {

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

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The cell under a point, or false outside the grid.
    bool CellAt(const QPoint& point, int& row, int& column) const;
    QRect CellRect(int row, int column) const;
    void MoveSelection(int row, int column);
    void PaintGridLines(QPainter& painter) const;

    TCalendar& owner_;
    bool selecting_ = false;
};

QRect CalendarWidget::CellRect(int row, int column) const {
    const TCalendar::CellBox box = owner_.CellBounds(row, column);
    return QRect(box.left, box.top, box.width, box.height);
}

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
    const DayNames dayNames = HeaderNames(metrics, owner_.ColumnWidth());
    for (int row = 0; row < TCalendar::kRows; ++row) {
        for (int column = 0; column < TCalendar::kColumns; ++column) {
            const QRect cell = CellRect(row, column);
            QString label;
            QColor pen = text;
            if (row == 0) {
                painter.fillRect(cell, ToQColor(clBtnFace));
                label = dayNames[static_cast<size_t>((owner_.StartOfWeek() + column) % 7)];
            } else if (const int day = owner_.DayAt(row, column); day > 0) {
                label = QString::number(day);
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

}  // namespace

TCalendar::TCalendar(TWinControl* parent)
    : TWinControl(parent, new CalendarWidget(*this, parent->ClientWidget())) {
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
    Accessibility::CalendarChanged(*this);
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
        Accessibility::CalendarChanged(*this);
    }
    return true;
}

void TCalendar::CommitSelection() {
    SetDay(DayAt(selectedRow_, selectedColumn_));
}
