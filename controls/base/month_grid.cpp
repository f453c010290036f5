// SPDX-License-Identifier: MIT
#include "controls/base/month_grid.h"

#include "runtime/date_time.h"

// Keeps a date and a selected cell in step. Changes to the date or to the week's first day end in
// PlaceSelection, which finds the cell from the day; DayAt does the reverse. Select moves the cell
// alone and leaves the date as it was.
void MonthGrid::SetDate(int year, int month, int day) {
    EncodeDate(year, month, day);  // throws for an impossible date, changing nothing
    year_ = year;
    month_ = month;
    day_ = day;
    PlaceSelection();
}

bool MonthGrid::SetPart(Part part, int value) {
    if (value <= 0) {
        return false;
    }
    int year = year_;
    int month = month_;
    int day = day_;
    switch (part) {
        case Part::Year:
            if (value == year) {
                return false;
            }
            year = value;
            break;
        case Part::Month:
            if (value > 12 || value == month) {
                return false;
            }
            month = value;
            break;
        case Part::Day:
            if (value > DaysInMonth(year, month) || value == day) {
                return false;
            }
            day = value;
            break;
    }
    // The day is not clamped: going from 31 January to month 2 makes SetDate throw.
    SetDate(year, month, day);
    return true;
}

void MonthGrid::SetStartOfWeek(int day) {
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives 6.
    startOfWeek_ = ((day % 7) + 7) % 7;
    PlaceSelection();
}

int MonthGrid::FirstColumn() const {
    // DayOfWeek counts Sunday as 1; columns start at StartOfWeek.
    const int weekday = DayOfWeek(EncodeDate(year_, month_, 1)) - 1;
    // A month starting on Sunday (0) in weeks starting on Monday (1) gets column 6.
    return (weekday - startOfWeek_ + 7) % 7;
}

int MonthGrid::DayAt(int row, int column) const {
    if (row < 1 || row >= kRows || column < 0 || column >= kColumns) {
        return 0;
    }
    const int day = 7 * (row - 1) + column - FirstColumn() + 1;
    return day >= 1 && day <= DaysInMonth(year_, month_) ? day : 0;
}

bool MonthGrid::Select(int row, int column) {
    if (DayAt(row, column) == 0 || (row == selectedRow_ && column == selectedColumn_)) {
        return false;
    }
    selectedRow_ = row;
    selectedColumn_ = column;
    return true;
}

void MonthGrid::PlaceSelection() {
    // At most 30 + 6 = 36, which is row 6, column 1, so the grid's rows always suffice.
    const int index = day_ - 1 + FirstColumn();
    selectedRow_ = index / 7 + 1;
    selectedColumn_ = index % 7;
}
