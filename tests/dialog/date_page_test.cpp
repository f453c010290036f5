// SPDX-License-Identifier: MIT
// The date page: the month box and the year field move the calendar, driven
// by real clicks, keys and list choices, and checked on the calendar's month
// and year and on the error boxes seen.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "controls/base/repeat_timer.h"
#include "drive/error_boxes.h"
#include "runtime/date_time.h"
#include "tests/support/dialog_fixture.h"

namespace {

const std::string kDateError = "Invalid argument to date encode.";
using Strings = std::vector<std::string>;

class DatePage : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        TimerSource::SetManual(true);
    }
    void TearDown() override {
        TimerSource::SetManual(false);
        DialogFixture::TearDown();
    }

    // Starts the dialog on a clock reading of that day, and counts the runs
    // of the two handlers and the calendar's changes from then on.
    void Start(int year, int month, int day) {
        UseClock(EncodeDate(year, month, day) + EncodeTime(10, 0, 0, 0));
        CreateDialog();
        auto monthChange = form->ComboBox1->OnChange;
        form->ComboBox1->OnChange = [this, monthChange](TObject* sender) {
            ++monthChanges;
            monthChange(sender);
        };
        auto yearChange = form->SpinEdit1->OnChange;
        form->SpinEdit1->OnChange = [this, yearChange](TObject* sender) {
            ++yearChanges;
            yearChange(sender);
        };
        form->Calendar1->OnChange = [this](TObject*) {
            shownYears.push_back(std::to_string(form->Calendar1->Year()));
        };
        ShowDialog();
    }

    std::string Shown() const {
        const TCalendar& c = *form->Calendar1;
        return std::to_string(c.Day()) + "-" + std::to_string(c.Month()) + "-" +
               std::to_string(c.Year());
    }

    QWindow* Window() const { return form->Widget()->windowHandle(); }
    QPoint InWindow(const QWidget* widget, QPoint point) const {
        return widget->mapTo(form->Widget(), point);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Window(), key, modifiers);
    }
    void Type(const std::string& text) {
        for (char c : text) {
            QTest::keyClick(Window(), c);
        }
    }
    // The texts of the error boxes an action shows. A window manager gives the
    // dialog back its activation after a box; the offscreen platform does not.
    Strings Boxes(const std::function<void()>& action) {
        Strings texts;
        for (const SeenErrorBox& box : CaptureErrorBoxes(action)) {
            texts.push_back(box.text);
        }
        if (!texts.empty()) {
            form->Widget()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
        }
        return texts;
    }

    // Chooses an item in the month box's drop-down list with the mouse.
    Strings ChooseMonth(const std::string& name) {
        auto* combo = static_cast<QComboBox*>(form->ComboBox1->Widget());
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        const QModelIndex item =
            combo->model()->index(combo->findText(QString::fromStdString(name)), 0);
        view->scrollTo(item);
        return Boxes([&] {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(item).center());
        });
    }
    // Clicks into the edit field of a control and selects its text by keys.
    void SelectAllIn(QLineEdit* line) {
        QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(line, {4, line->height() / 2}));
        Key(Qt::Key_A, Qt::ControlModifier);
    }
    QLineEdit* MonthLine() const {
        return static_cast<QComboBox*>(form->ComboBox1->Widget())->lineEdit();
    }
    QLineEdit* YearLine() const { return static_cast<QLineEdit*>(form->SpinEdit1->Widget()); }
    void ClickDay(int day) {
        const TCalendar& c = *form->Calendar1;
        const int first = (DayOfWeek(EncodeDate(c.Year(), c.Month(), 1)) + 5) % 7;
        const int index = day - 1 + first;
        const int width = (c.Width() - 4) / 7;
        const int height = (c.Height() - 4) / 7;
        const QPoint cell(2 + (index % 7) * width + width / 2,
                          2 + (index / 7 + 1) * height + height / 2);
        QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(c.Widget(), cell));
    }

    int monthChanges = 0;
    int yearChanges = 0;
    Strings shownYears;
};

TEST_F(DatePage, ChosenMonthMovesTheCalendarAndKeepsItsDay) {
    Start(2024, 3, 20);
    EXPECT_EQ(ChooseMonth("mei"), Strings{});
    EXPECT_EQ(form->ComboBox1->Text(), "mei");
    EXPECT_EQ(Shown(), "20-5-2024");
    ClickDay(15);
    EXPECT_EQ(Shown(), "15-5-2024");
    EXPECT_EQ(ChooseMonth("november"), Strings{});
    EXPECT_EQ(Shown(), "15-11-2024");
    // The calendar never writes back.
    EXPECT_EQ(form->ComboBox1->Text(), "november");
    EXPECT_EQ(form->SpinEdit1->Text(), "2024");
}

TEST_F(DatePage, MonthsTooShortForTheDayAreRefusedWithTheErrorBox) {
    Start(2024, 1, 31);
    struct Case {
        const char* name;
        const char* shown;  // after the choice
        bool refused;
    };
    // On the 31st every month of 30 days and February are refused; on the
    // 30th only February.
    const Case cases[] = {
        {"februari", "31-1-2024", true},  {"maart", "31-3-2024", false},
        {"april", "31-3-2024", true},     {"mei", "31-5-2024", false},
        {"juni", "31-5-2024", true},      {"juli", "31-7-2024", false},
        {"september", "31-7-2024", true}, {"augustus", "31-8-2024", false},
        {"november", "31-8-2024", true},  {"december", "31-12-2024", false},
        {"januari", "31-1-2024", false},  {"", "30-1-2024", false},
        {"februari", "30-1-2024", true},  {"april", "30-4-2024", false},
        {"juni", "30-6-2024", false},     {"februari", "30-6-2024", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("month '") + c.name + "'");
        if (*c.name == '\0') {
            ClickDay(30);
        } else {
            const Strings boxes = ChooseMonth(c.name);
            EXPECT_EQ(boxes, c.refused ? Strings{kDateError} : Strings{});
            // The box keeps showing the chosen name, whether or not the calendar followed.
            EXPECT_EQ(form->ComboBox1->Text(), c.name);
        }
        EXPECT_EQ(Shown(), c.shown);
    }
}

// In the dropped-down list the arrow key chooses at once: onto "februari" on
// the 31st it shows the error box there and then, and closing it leaves the
// choice in the box and the calendar where it was.
TEST_F(DatePage, ArrowingInTheOpenListIsRefusedAtOnce) {
    Start(2024, 1, 31);
    auto* box = static_cast<QComboBox*>(form->ComboBox1->Widget());
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    EXPECT_EQ(Boxes([list] { QTest::keyClick(list, Qt::Key_Down); }), Strings{kDateError});
    EXPECT_EQ(form->ComboBox1->Text(), "februari");
    EXPECT_EQ(Shown(), "31-1-2024");
    EXPECT_EQ(monthChanges, 1);
}

TEST_F(DatePage, LeapDayRefusesTheYearsWithoutOne) {
    Start(2024, 2, 29);
    SelectAllIn(YearLine());
    for (const char* year : {"2025", "2026", "2027"}) {
        EXPECT_EQ(Boxes([&] { Key(Qt::Key_Up); }), Strings{kDateError});
        EXPECT_EQ(form->SpinEdit1->Text(), year);
        EXPECT_EQ(Shown(), "29-2-2024");
    }
    EXPECT_EQ(Boxes([&] { Key(Qt::Key_Up); }), Strings{});
    EXPECT_EQ(Shown(), "29-2-2028");
}

TEST_F(DatePage, TypedLowerCaseNamesMoveTheCalendarAndCapitalsDoNot) {
    Start(2024, 1, 20);
    ASSERT_EQ(form->ComboBox1->Text(), "januari");
    SelectAllIn(MonthLine());
    Type("m");
    EXPECT_EQ(form->ComboBox1->Text(), "maart");
    EXPECT_EQ(MonthLine()->selectedText().toStdString(), "aart");
    EXPECT_EQ(Shown(), "20-3-2024");
    Type("e");
    EXPECT_EQ(form->ComboBox1->Text(), "mei");
    EXPECT_EQ(MonthLine()->selectedText().toStdString(), "i");
    EXPECT_EQ(Shown(), "20-5-2024");
    Type("i");
    EXPECT_EQ(form->ComboBox1->Text(), "mei");
    EXPECT_EQ(monthChanges, 2);

    SelectAllIn(MonthLine());
    Type("M");
    EXPECT_EQ(form->ComboBox1->Text(), "Maart");
    Type("e");
    EXPECT_EQ(form->ComboBox1->Text(), "Mei");
    Key(Qt::Key_Tab);
    EXPECT_EQ(form->ComboBox1->Text(), "Mei");
    EXPECT_EQ(Shown(), "20-5-2024");
    EXPECT_EQ(monthChanges, 4);
}

TEST_F(DatePage, TextMatchingNoMonthLeavesTheCalendar) {
    Start(2024, 4, 20);
    SelectAllIn(MonthLine());
    Key(Qt::Key_Delete);
    monthChanges = 0;
    EXPECT_EQ(Boxes([&] { Type("x"); }), Strings{});
    EXPECT_EQ(form->ComboBox1->Text(), "x");
    EXPECT_EQ(monthChanges, 1);
    EXPECT_EQ(Shown(), "20-4-2024");
}

TEST_F(DatePage, TypedYearPassesThroughEveryPrefix) {
    Start(2024, 3, 20);
    SelectAllIn(YearLine());
    yearChanges = 0;
    Type("1999");
    EXPECT_EQ(yearChanges, 4);
    EXPECT_EQ(shownYears, (Strings{"1", "19", "199", "1999"}));
    EXPECT_EQ(Shown(), "20-3-1999");
    // A fifth digit, letters and Enter do not reach the text.
    Type("7a");
    Key(Qt::Key_Return);
    EXPECT_EQ(form->SpinEdit1->Text(), "1999");
    EXPECT_EQ(yearChanges, 4);
}

TEST_F(DatePage, EmptyOrSignOnlyYearIsIgnoredAndKeptOnLeaving) {
    Start(2024, 3, 20);
    for (const char* text : {"", "-", "0"}) {
        SelectAllIn(YearLine());
        Key(Qt::Key_Delete);
        EXPECT_EQ(Boxes([&] { Type(text); }), Strings{});
        Key(Qt::Key_Tab);
        EXPECT_EQ(form->SpinEdit1->Text(), text);
        EXPECT_EQ(Shown(), "20-3-2024");
    }
    // From the empty field the Up arrow starts at 0.
    SelectAllIn(YearLine());
    Key(Qt::Key_Delete);
    Key(Qt::Key_Up);
    EXPECT_EQ(form->SpinEdit1->Text(), "1");
    EXPECT_EQ(Shown(), "20-3-1");
}

TEST_F(DatePage, YearsBeyondTheCalendarsRange) {
    Start(2024, 3, 20);
    SelectAllIn(YearLine());
    Type("9999");
    EXPECT_EQ(Shown(), "20-3-9999");
    EXPECT_EQ(Boxes([&] { Key(Qt::Key_Up); }), Strings{kDateError});
    EXPECT_EQ(form->SpinEdit1->Text(), "10000");
    EXPECT_EQ(Shown(), "20-3-9999");

    SelectAllIn(YearLine());
    Type("1");
    EXPECT_EQ(Shown(), "20-3-1");
    for (const char* year : {"0", "-1"}) {
        EXPECT_EQ(Boxes([&] { Key(Qt::Key_Down); }), Strings{});
        EXPECT_EQ(form->SpinEdit1->Text(), year);
        EXPECT_EQ(Shown(), "20-3-1");
    }
}

TEST_F(DatePage, HeldStepButtonStopsAtTheError) {
    Start(2024, 3, 20);
    SelectAllIn(YearLine());
    Type("9998");
    const TSpinButton& button = *form->SpinEdit1->Button();
    const QPoint up = InWindow(button.Widget(), {button.Width() / 2, 2});
    QTest::mousePress(Window(), Qt::LeftButton, {}, up);
    TimerSource::Advance(400);
    EXPECT_EQ(Shown(), "20-3-9999");
    EXPECT_EQ(Boxes([] { TimerSource::Advance(1000); }), Strings{kDateError});
    EXPECT_EQ(form->SpinEdit1->Text(), "10000");
    // The error ended the hold: no more repeats, no last step on release.
    EXPECT_EQ(Boxes([&] {
                  TimerSource::Advance(1000);
                  QTest::mouseRelease(Window(), Qt::LeftButton, {}, up);
              }),
              Strings{});
    EXPECT_EQ(form->SpinEdit1->Text(), "10000");
    EXPECT_EQ(Shown(), "20-3-9999");
}

TEST_F(DatePage, ActivationFillsTheBoxesWithoutRunningTheMonthHandler) {
    Start(2024, 8, 31);
    EXPECT_EQ(form->ComboBox1->Text(), "augustus");
    EXPECT_EQ(form->SpinEdit1->Text(), "2024");
    EXPECT_EQ(monthChanges, 0);
    EXPECT_EQ(yearChanges, 1);
    EXPECT_EQ(Shown(), "31-8-2024");
    EXPECT_EQ(shownYears, Strings{});
}

TEST_F(DatePage, StartInTheYear2000LeavesTheYearFieldAlone) {
    Start(2000, 2, 29);
    EXPECT_EQ(form->SpinEdit1->Text(), "2000");
    EXPECT_EQ(yearChanges, 0);
    EXPECT_EQ(Shown(), "29-2-2000");
}

}  // namespace
