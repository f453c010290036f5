// SPDX-License-Identifier: MIT
#pragma once
// A month grid of seven columns and seven rows, the first row holding the day
// names. Shows and selects one day of one month.
#include <string>

#include "controls/base/control.h"
#include "controls/base/design_row.h"
#include "controls/base/month_grid.h"

class TCalendar : public TWinControl {
public:
    explicit TCalendar(TWinControl* parent);

    int Year() const { return grid_.Year(); }
    int Month() const { return grid_.Month(); }
    int Day() const { return grid_.Day(); }
    // Values of 0 or less are ignored; an impossible date throws EConvertError
    // and leaves the calendar as it was. A new date raises OnChange; the same
    // date raises nothing. The other setters raise no event.
    void SetYear(int value);
    void SetMonth(int value);
    void SetDay(int value);

    bool UseCurrentDate() const { return useCurrentDate_; }
    int StartOfWeek() const { return grid_.StartOfWeek(); }
    // Any day number, taken modulo 7 (0 = Sunday); a new one selects the
    // date's cell again.
    void SetStartOfWeek(int day);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width);

    // The grid: row 0 holds day names, rows 1..6 the days.
    static constexpr int kColumns = MonthGrid::kColumns;
    static constexpr int kRows = MonthGrid::kRows;
    static constexpr int kBorder = 2;
    // The day number in a cell, 0 for an empty cell or the header.
    int DayAt(int row, int column) const { return grid_.DayAt(row, column); }
    // What a cell shows: a day name in the header, a day number, or nothing.
    std::string CellText(int row, int column) const;
    int SelectedRow() const { return grid_.SelectedRow(); }
    int SelectedColumn() const { return grid_.SelectedColumn(); }
    // Where a cell lies in the control.
    Bounds CellBounds(int row, int column) const;
    int ColumnWidth() const;
    int RowHeight() const;
    // The column of the month's first day.
    int FirstColumn() const { return grid_.FirstColumn(); }

    // Moves the selection onto a day cell; empty cells and the header refuse
    // it. Raises no event: the date is still the same.
    bool SelectCell(int row, int column);
    // Sets Day to the number of the selected cell, raising OnChange if it is new.
    void CommitSelection();

    // A word assistive technology hears after the chosen day's date, as in
    // "woensdag 16 december 2026, geselecteerd". Screen readers that say no
    // selected state for the focused cell of a table then still tell it; the
    // cell's selected state is set all the same. Empty: the date alone.
    const std::string& AccessibleSelectedWord() const { return accessibleSelectedWord_; }
    void SetAccessibleSelectedWord(const std::string& word);

    // Raised when the date changes, by the user or by a setter.
    TNotifyEvent OnChange;

private:
    void SetDatePart(MonthGrid::Part part, int value);
    // Shows a change of the date or the selection and tells assistive technology.
    void Changed();

    MonthGrid grid_;
    int gridLineWidth_ = 1;
    bool useCurrentDate_ = true;
    std::string accessibleSelectedWord_;
};
