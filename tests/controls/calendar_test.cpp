// SPDX-License-Identifier: MIT
// TCalendar as the dialog sets it up (153 x 120, weeks from Monday, no grid
// lines): what it shows, how its date parts are assigned, and picking a day
// with real mouse and key input.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "controls/calendar.h"
#include "controls/edit.h"
#include "controls/form.h"
#include "runtime/date_time.h"
#include "runtime/exceptions.h"
#include "runtime/format_settings.h"

namespace {

constexpr int kWidth = 153;
constexpr int kHeight = 120;
constexpr int kEdge = 2;  // the sunken border around the client area
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kHighlight = 0xFF0A246A;
constexpr QRgb kFace = 0xFFD4D0C8;

// The column of the first of a month, weeks starting on Monday.
int FirstColumn(int year, int month) {
    using namespace std::chrono;
    const weekday first{sys_days{std::chrono::year{year} / month / 1}};
    return static_cast<int>(first.iso_encoding()) - 1;
}

std::string DateOf(const TCalendar& calendar) {
    return std::to_string(calendar.Day()) + "-" + std::to_string(calendar.Month()) + "-" +
           std::to_string(calendar.Year());
}

class CalendarTest : public ::testing::Test {
protected:
    // The calendar is created on the given date, as the form is on today's.
    void Create(int year, int month, int day, int gridLineWidth = 0) {
        CreateOn([=] { return EncodeDate(year, month, day) + 0.5; }, gridLineWidth);
    }
    void CreateOn(ClockSource clock, int gridLineWidth = 0) {
        SetClock(std::move(clock));
        form.SetClientSize(240, 160);
        calendar = std::make_unique<TCalendar>(&form);
        calendar->SetBounds(16, 8, kWidth, kHeight);
        calendar->SetGridLineWidth(gridLineWidth);
        calendar->SetStartOfWeek(1);
        calendar->OnChange = [this](TObject*) { ++changes; };
        other = std::make_unique<TEdit>(&form);
        other->SetBounds(180, 8, 40, 20);
        SetClock({});
        form.Show();
        form.Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    }
    void TearDown() override { LoadFormatSettingsFromLocale(); }

    // Moves to a date through assignments that are valid in this order.
    void GoTo(int year, int month, int day) {
        calendar->SetDay(1);
        calendar->SetYear(year);
        calendar->SetMonth(month);
        calendar->SetDay(day);
        changes = 0;
    }

    int ColumnWidth() const { return (kWidth - 2 * kEdge - 6 * calendar->GridLineWidth()) / 7; }
    int RowHeight() const { return (kHeight - 2 * kEdge - 6 * calendar->GridLineWidth()) / 7; }
    QRect Cell(int row, int column) const {
        const int line = calendar->GridLineWidth();
        return QRect(kEdge + column * (ColumnWidth() + line), kEdge + row * (RowHeight() + line),
                     ColumnWidth(), RowHeight());
    }
    QRect CellOfDay(int day) const {
        const int index = day - 1 + FirstColumn(calendar->Year(), calendar->Month());
        return Cell(index / 7 + 1, index % 7);
    }

    QWindow* Window() { return form.Widget()->windowHandle(); }
    QPoint At(QPoint point) { return calendar->Widget()->mapTo(form.Widget(), point); }
    void Press(QPoint point, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(Window(), button, {}, At(point));
    }
    void Release(QPoint point, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(Window(), button, {}, At(point));
    }
    void Click(QPoint point) { QTest::mouseClick(Window(), Qt::LeftButton, {}, At(point)); }
    QImage Grab() {
        return calendar->Widget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    std::unique_ptr<TCalendar> calendar;
    std::unique_ptr<TEdit> other;
    int changes = 0;
    // Last, so that its window and every widget in it go before the controls.
    TForm form;
};

QRect Bounds(const QImage& image, const QRect& area, QRgb colour) {
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) == colour) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

bool AllOf(const QImage& image, const QRect& area, QRgb colour) {
    return Bounds(image, area, colour).size() == area.size();
}

TEST_F(CalendarTest, StartsOnTodayWithTodaySelectedAndUseCurrentDate) {
    Create(2024, 3, 20);
    EXPECT_EQ(DateOf(*calendar), "20-3-2024");
    EXPECT_TRUE(calendar->UseCurrentDate());
    EXPECT_EQ(Bounds(Grab(), calendar->Widget()->rect(), kHighlight), CellOfDay(20));
    calendar->SetMonth(4);
    EXPECT_FALSE(calendar->UseCurrentDate());
    EXPECT_EQ(changes, 1);
}

// A clock it cannot show leaves the calendar on its first day instead of
// failing its creation: the system's clock throws for a moment outside the
// years 1 to 9999, a replaced one may give a value that holds no date.
TEST_F(CalendarTest, AClockOutsideItsYearsLeavesItOnItsFirstDay) {
    constexpr std::time_t kYear10000 = 253402300800 + 2 * 86400;
    constexpr std::time_t kYear0 = -62135596800 - 2 * 86400;
    const ClockSource clocks[] = {
        [] { return LocalDateTimeOf(kYear10000, 0); },
        [] { return LocalDateTimeOf(kYear0, 0); },
        [] { return EncodeDate(9999, 12, 31) + 1.5; },
    };
    for (const ClockSource& clock : clocks) {
        CreateOn(clock);
        EXPECT_EQ(DateOf(*calendar), "1-1-1");
        EXPECT_EQ(calendar->DayAt(calendar->SelectedRow(), calendar->SelectedColumn()), 1);
        EXPECT_EQ(Bounds(Grab(), calendar->Widget()->rect(), kHighlight), CellOfDay(1));
        calendar->SetYear(2024);
        EXPECT_EQ(DateOf(*calendar), "1-1-2024");
        EXPECT_EQ(changes, 1);
        changes = 0;
    }
}

TEST_F(CalendarTest, EveryCellHoldsTheDayOfTheLayoutFormula) {
    struct Case {
        int year;
        int month;
        int gridLineWidth;
    };
    // Starting on Friday, on Sunday (six rows), on Monday, a February of four
    // rows, and the component's default line width.
    for (const Case c : {Case{2024, 3, 0}, Case{2024, 9, 0}, Case{2024, 1, 0}, Case{2021, 2, 0},
                         Case{2024, 9, 1}}) {
        SCOPED_TRACE(std::to_string(c.month) + "-" + std::to_string(c.year));
        if (!calendar) {
            Create(c.year, c.month, 1, c.gridLineWidth);
        }
        calendar->SetGridLineWidth(c.gridLineWidth);
        GoTo(c.year, c.month, 1);
        const int k = FirstColumn(c.year, c.month);
        const int length = DaysInMonth(c.year, c.month);
        int expected = 1;
        for (int row = 1; row < 7; ++row) {
            for (int column = 0; column < 7; ++column) {
                const int day = 7 * (row - 1) + column - k + 1;
                if (day >= 1 && day <= length) {
                    expected = day;
                }
                Click(Cell(row, column).center());
                EXPECT_EQ(calendar->Day(), expected) << "row " << row << " column " << column;
            }
        }
        EXPECT_EQ(calendar->Month(), c.month);
        EXPECT_EQ(calendar->Year(), c.year);
    }
}

TEST_F(CalendarTest, SelectedDayIsHighlightedWithCentredTextWithOrWithoutFocus) {
    Create(2024, 3, 20);
    for (int day : {1, 20, 31}) {
        calendar->SetDay(day);
        for (bool focused : {true, false}) {
            (focused ? static_cast<TWinControl*>(calendar.get()) : other.get())->SetFocus();
            const QImage image = Grab();
            const QRect cell = CellOfDay(day);
            EXPECT_EQ(Bounds(image, image.rect(), kHighlight), cell) << day;
            // The number in the highlight text colour, in the middle of the cell.
            const QRect text = Bounds(image, cell, kWhite);
            ASSERT_FALSE(text.isEmpty());
            EXPECT_LE(std::abs((text.left() - cell.left()) - (cell.right() - text.right())), 2);
            EXPECT_LE(std::abs((text.top() - cell.top()) - (cell.bottom() - text.bottom())), 3);
        }
    }
}

TEST_F(CalendarTest, NoGridLinesAndTheSparePixelsStayEmpty) {
    Create(2024, 3, 1);  // March 2024 leaves the sixth row empty
    const QImage image = Grab();
    const QRect lastRow = Cell(6, 0) | Cell(6, 6);
    EXPECT_TRUE(AllOf(image, lastRow, kWhite));
    // Right of the last column and below the last row.
    const QRect client(kEdge, kEdge, kWidth - 2 * kEdge, kHeight - 2 * kEdge);
    const QRect right(Cell(1, 6).right() + 1, Cell(1, 6).top(), client.right() - Cell(1, 6).right(),
                      client.bottom() - Cell(1, 6).top() + 1);
    const QRect below(client.left(), lastRow.bottom() + 1, client.width(),
                      client.bottom() - lastRow.bottom());
    EXPECT_TRUE(AllOf(image, right, kWhite));
    EXPECT_TRUE(AllOf(image, below, kWhite));
    // Between two cells of a row there is no line: only the white of the cells
    // and the black of their numbers.
    for (int column = 0; column < 6; ++column) {
        const QRect seam(Cell(2, column).right(), Cell(2, 0).top(), 2, RowHeight() * 5);
        EXPECT_EQ(Bounds(image, seam, kWhite) | Bounds(image, seam, kBlack), seam) << column;
    }
}

TEST_F(CalendarTest, HeaderShowsTheShortDayNamesFromMonday) {
    Create(2024, 3, 1);
    const QImage plain = Grab();
    for (int column = 0; column < 7; ++column) {
        EXPECT_TRUE(Bounds(plain, Cell(0, column), kFace).isValid());
    }
    // One name at a time tells which column shows which weekday.
    struct Case {
        int weekday;  // 0 is Sunday
        int column;
    };
    for (const Case c : {Case{1, 0}, Case{3, 2}, Case{6, 5}, Case{0, 6}}) {
        FormatSettings().ShortDayNames = {};
        FormatSettings().ShortDayNames[static_cast<size_t>(c.weekday)] = "WW";
        const QImage image = Grab();
        for (int column = 0; column < 7; ++column) {
            const QRect ink = Bounds(image, Cell(0, column), kBlack);
            EXPECT_EQ(ink.isValid(), column == c.column) << c.weekday << " " << column;
        }
    }
}

TEST_F(CalendarTest, AssigningDatePartsFollowsTheFiveSteps) {
    enum Part { kYear, kMonth, kDay };
    struct Case {
        const char* from;  // d-m-yyyy
        Part part;
        int value;
        const char* to;  // nullptr: the date encode error
    };
    const Case cases[] = {
        // Values of 0 or less, months above 12, days beyond the month: ignored.
        {"31-1-2024", kMonth, 0, "31-1-2024"},
        {"31-1-2024", kMonth, -1, "31-1-2024"},
        {"31-1-2024", kMonth, 13, "31-1-2024"},
        {"31-1-2024", kYear, 0, "31-1-2024"},
        {"31-1-2024", kYear, -2024, "31-1-2024"},
        {"31-1-2024", kDay, 32, "31-1-2024"},
        {"15-2-2023", kDay, 29, "15-2-2023"},
        {"31-1-2024", kDay, 0, "31-1-2024"},
        // Unchanged values change nothing.
        {"31-1-2024", kMonth, 1, "31-1-2024"},
        {"31-1-2024", kYear, 2024, "31-1-2024"},
        {"31-1-2024", kDay, 31, "31-1-2024"},
        // The day is never moved to fit.
        {"31-1-2024", kMonth, 3, "31-3-2024"},
        {"15-1-2024", kMonth, 4, "15-4-2024"},
        {"31-1-2024", kMonth, 2, nullptr},
        {"31-1-2024", kMonth, 4, nullptr},
        {"31-1-2024", kMonth, 6, nullptr},
        {"31-1-2024", kMonth, 9, nullptr},
        {"31-1-2024", kMonth, 11, nullptr},
        {"30-1-2024", kMonth, 2, nullptr},
        {"30-1-2024", kMonth, 4, "30-4-2024"},
        {"29-2-2024", kYear, 2025, nullptr},
        {"29-2-2024", kYear, 1900, nullptr},
        {"29-2-2024", kYear, 2000, "29-2-2000"},
        {"28-2-2023", kDay, 29, "28-2-2023"},
        {"20-3-2024", kYear, 1, "20-3-1"},
        {"20-3-2024", kYear, 9999, "20-3-9999"},
        {"20-3-2024", kYear, 10000, nullptr},
        {"20-3-2024", kYear, 65535, nullptr},
        {"20-3-2024", kDay, 5, "5-3-2024"},
    };
    Create(2024, 1, 1);
    for (const Case& c : cases) {
        int day = 0;
        int month = 0;
        int year = 0;
        ASSERT_EQ(std::sscanf(c.from, "%d-%d-%d", &day, &month, &year), 3);
        GoTo(year, month, day);
        SCOPED_TRACE(std::string(c.from) + " part " + std::to_string(c.part) +
                     " := " + std::to_string(c.value));
        const QImage before = Grab();
        const int selectedRow = calendar->SelectedRow();
        const int selectedColumn = calendar->SelectedColumn();
        std::string error;
        try {
            switch (c.part) {
                case kYear:
                    calendar->SetYear(c.value);
                    break;
                case kMonth:
                    calendar->SetMonth(c.value);
                    break;
                case kDay:
                    calendar->SetDay(c.value);
                    break;
            }
        } catch (const EConvertError& e) {
            error = e.Message();
        }
        const bool changed = c.to != nullptr && std::string(c.to) != c.from;
        EXPECT_EQ(changes, changed ? 1 : 0);
        if (c.to == nullptr) {
            EXPECT_EQ(error, "Invalid argument to date encode");
            EXPECT_EQ(DateOf(*calendar), c.from);
            EXPECT_EQ(calendar->SelectedRow(), selectedRow);
            EXPECT_EQ(calendar->SelectedColumn(), selectedColumn);
            EXPECT_EQ(Grab(), before);
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(DateOf(*calendar), c.to);
            EXPECT_EQ(Bounds(Grab(), calendar->Widget()->rect(), kHighlight),
                      CellOfDay(calendar->Day()));
        }
    }
}

TEST_F(CalendarTest, MousePicksADayOnReleaseAndDragsOverDayCells) {
    Create(2024, 3, 20);  // 1 March 2024 is a Friday: column 4
    other->SetFocus();
    // Any press gives the focus, even one that picks nothing.
    Press(Cell(0, 2).center(), Qt::RightButton);
    Release(Cell(0, 2).center(), Qt::RightButton);
    EXPECT_TRUE(calendar->Focused());

    Press(CellOfDay(5).center());
    QTest::mouseMove(Window(), At(CellOfDay(9).center()));
    QTest::mouseMove(Window(), At(CellOfDay(12).center()));
    EXPECT_EQ(calendar->Day(), 20);
    EXPECT_EQ(Bounds(Grab(), calendar->Widget()->rect(), kHighlight), CellOfDay(12));
    Release(CellOfDay(12).center());
    EXPECT_EQ(calendar->Day(), 12);
    EXPECT_EQ(changes, 1);

    // Dragging over an empty cell leaves the selection on the last day.
    Press(CellOfDay(2).center());
    QTest::mouseMove(Window(), At(Cell(1, 0).center()));
    Release(Cell(1, 0).center());
    EXPECT_EQ(calendar->Day(), 2);

    // A press on an empty cell or on the header picks nothing, even dragged.
    for (const QRect& start : {Cell(1, 1), Cell(6, 3), Cell(0, 4)}) {
        Press(start.center());
        QTest::mouseMove(Window(), At(CellOfDay(25).center()));
        Release(CellOfDay(25).center());
        EXPECT_EQ(calendar->Day(), start == Cell(0, 4) ? 2 : 25);
        GoTo(2024, 3, 2);
    }
    EXPECT_EQ(calendar->Month(), 3);
    EXPECT_EQ(calendar->Year(), 2024);
}

TEST_F(CalendarTest, KeysMoveTheSelectionInsideTheMonthOnly) {
    struct Case {
        int day;
        Qt::Key key;
        int result;
    };
    // September 2024 starts on a Sunday (column 6) and ends on Monday 30 in row 6.
    const Case cases[] = {
        {1, Qt::Key_Left, 1},    {1, Qt::Key_Right, 1},    {1, Qt::Key_Up, 1},
        {1, Qt::Key_Down, 8},    {1, Qt::Key_Home, 1},     {1, Qt::Key_End, 1},
        {1, Qt::Key_PageUp, 1},  {1, Qt::Key_PageDown, 1}, {2, Qt::Key_Left, 2},
        {2, Qt::Key_Up, 2},      {2, Qt::Key_End, 8},      {2, Qt::Key_PageDown, 30},
        {15, Qt::Key_Home, 9},   {15, Qt::Key_End, 15},    {15, Qt::Key_Up, 8},
        {15, Qt::Key_Down, 22},  {15, Qt::Key_Left, 14},   {15, Qt::Key_Right, 15},
        {29, Qt::Key_PageUp, 1}, {29, Qt::Key_Down, 29},   {29, Qt::Key_PageDown, 29},
        {30, Qt::Key_Right, 30}, {30, Qt::Key_Down, 30},   {30, Qt::Key_PageUp, 30},
        {30, Qt::Key_Up, 23},    {30, Qt::Key_End, 30},    {23, Qt::Key_PageDown, 30},
    };
    Create(2024, 9, 1);
    calendar->SetFocus();
    for (const Case& c : cases) {
        GoTo(2024, 9, c.day);
        QTest::keyClick(Window(), c.key);
        EXPECT_EQ(DateOf(*calendar), std::to_string(c.result) + "-9-2024")
            << "from " << c.day << " key " << c.key;
        EXPECT_EQ(Bounds(Grab(), calendar->Widget()->rect(), kHighlight), CellOfDay(c.result));
    }
}

}  // namespace
