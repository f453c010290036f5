// SPDX-License-Identifier: MIT
#pragma once
// A month grid of seven columns and seven rows, the first row holding the day
// names. Shows and selects one day of one month.
#include <string>

#include "controls/control.h"

class TCalendar : public TWinControl {
public:
    explicit TCalendar(TWinControl* parent);

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }
    // Values of 0 or less are ignored; an impossible date throws EConvertError
    // and leaves the calendar as it was.
    void SetYear(int value);
    void SetMonth(int value);
    void SetDay(int value);

    bool UseCurrentDate() const { return useCurrentDate_; }
    int StartOfWeek() const { return startOfWeek_; }
    void SetStartOfWeek(int day);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width);

    // The grid: row 0 holds day names, rows 1..6 the days.
    static constexpr int kColumns = 7;
    static constexpr int kRows = 7;
    static constexpr int kBorder = 2;
    // The day number in a cell, 0 for an empty cell or the header.
    int DayAt(int row, int column) const;
    // What a cell shows: a day name in the header, a day number, or nothing.
    std::string CellText(int row, int column) const;
    int SelectedRow() const { return selectedRow_; }
    int SelectedColumn() const { return selectedColumn_; }
    // Where a cell lies in the control: left, top, width and height.
    struct CellBox {
        int left, top, width, height;
    };
    CellBox CellBounds(int row, int column) const;
    int ColumnWidth() const;
    int RowHeight() const;
    // The column of the month's first day.
    int FirstColumn() const;

    // Moves the selection onto a day cell; empty cells and the header refuse it.
    bool SelectCell(int row, int column);
    // Sets Day to the number of the selected cell.
    void CommitSelection();

    TNotifyEvent OnChange;

private:
    enum class Part { Year, Month, Day };
    void SetDatePart(Part part, int value);
    void PlaceSelection();

    int year_ = 1;
    int month_ = 1;
    int day_ = 1;
    int startOfWeek_ = 0;
    int gridLineWidth_ = 1;
    bool useCurrentDate_ = true;
    int selectedRow_ = 1;
    int selectedColumn_ = 0;
};
