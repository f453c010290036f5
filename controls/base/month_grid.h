// SPDX-License-Identifier: MIT
#pragma once
// What a month calendar holds, apart from how it is drawn: one date, the
// weekday its weeks start on, and the day cell selected in a grid of seven
// columns whose rows 1 to 6 hold the days (row 0 is the header).

class MonthGrid {
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 7;

    enum class Part { Year, Month, Day };

    MonthGrid() { PlaceSelection(); }

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }
    // Sets a whole date and selects its cell; throws EConvertError for an
    // impossible date, changing nothing.
    void SetDate(int year, int month, int day);
    // Sets one part of the date and selects its cell. Values of 0 or less, a
    // month past 12 and a day past the month's end are ignored; an impossible
    // date throws EConvertError, changing nothing. Returns whether the date changed.
    bool SetPart(Part part, int value);

    int StartOfWeek() const { return startOfWeek_; }
    // Any day number, taken modulo 7 (0 = Sunday).
    void SetStartOfWeek(int day);

    // The column of the month's first day.
    int FirstColumn() const;
    // The day number in a cell, 0 for an empty cell or the header.
    int DayAt(int row, int column) const;

    int SelectedRow() const { return selectedRow_; }
    int SelectedColumn() const { return selectedColumn_; }
    // Moves the selection onto a cell that holds a day; returns whether it moved.
    bool Select(int row, int column);

private:
    void PlaceSelection();

    int year_ = 1;
    int month_ = 1;
    int day_ = 1;
    int startOfWeek_ = 0;
    int selectedRow_ = 1;
    int selectedColumn_ = 0;
};
