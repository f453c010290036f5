// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <ctime>
#include <string>

#include "controls/application.h"
#include "drive/error_boxes.h"
#include "runtime/date_time.h"
#include "runtime/exceptions.h"
#include "runtime/format_settings.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/dialog_state.h"

namespace {

class Activation : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // Pins the long time to an unpadded hour and colons, so the expected captions do not
        // depend on the machine's locale. ActivationTimes overrides the format for each row.
        FormatSettings().LongTimeFormat = "h:mm:ss";
        FormatSettings().TimeSeparator = ":";
    }

    // Hands the activity to another window of the desktop and back again.
    void SwitchAwayAndBack() {
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        ASSERT_FALSE(form->Widget()->isActiveWindow());
        ActivateDialogAgain();
    }

    void ActivateDialogAgain() {
        form->Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
        QApplication::processEvents();
    }
};

// The labels hold only the date part; the test appends two spaces and the time, which is the same
// for all rows.
struct DateRow {
    int year, month, day;
    const char* label4;
    const char* label12;
};

class ActivationDates : public Activation, public testing::WithParamInterface<DateRow> {};

TEST_P(ActivationDates, FillTheSynchronisationLines) {
    const DateRow& row = GetParam();
    UseClock(EncodeDate(row.year, row.month, row.day) + EncodeTime(9, 5, 7, 0));
    CreateAndShow();
    EXPECT_EQ(form->Label4->Caption(), std::string(row.label4) + "  9:05:07");
    EXPECT_EQ(form->Label12->Caption(), std::string(row.label12) + "  9:05:07");
    // The month box counts from 0, so January is item 0.
    EXPECT_EQ(form->ComboBox1->ItemIndex(), row.month - 1);
    EXPECT_EQ(form->SpinEdit1->Text(), std::to_string(row.year));
}

// The expected dates lie two days before and five days after the clock, with months counted as 28
// days. On 24-5, 24 + 5 = 29 passes 28 and becomes 1-6, and on 31-5, 36 - 28 gives 8-6. Going
// back, a day below 1 becomes the 28th of the previous month: both 1-3 and 2-3 give 28-2, also in
// a leap year.
INSTANTIATE_TEST_SUITE_P(TurnsOfMonthAndYear, ActivationDates,
                         testing::Values(DateRow{2025, 1, 1, "28-12-2024", "6-1-2025"},
                                         DateRow{2025, 1, 2, "28-12-2024", "7-1-2025"},
                                         DateRow{2024, 3, 1, "28-2-2024", "6-3-2024"},
                                         DateRow{2024, 3, 2, "28-2-2024", "7-3-2024"},
                                         DateRow{2024, 3, 3, "1-3-2024", "8-3-2024"},
                                         DateRow{2024, 2, 29, "27-2-2024", "6-3-2024"},
                                         DateRow{2024, 5, 23, "21-5-2024", "28-5-2024"},
                                         DateRow{2024, 5, 24, "22-5-2024", "1-6-2024"},
                                         DateRow{2024, 5, 31, "29-5-2024", "8-6-2024"},
                                         DateRow{2024, 12, 24, "22-12-2024", "1-1-2025"},
                                         DateRow{2024, 12, 31, "29-12-2024", "8-1-2025"},
                                         DateRow{2023, 3, 1, "28-2-2023", "6-3-2023"}));

TEST_F(Activation, FillsOnceAtTheFirstFocusWithoutRaisingTheDateEvents) {
    CreateDialog();
    int comboChanges = 0;
    int checkClicks = 0;
    // The handlers are placed between creating and showing, so the counters cover the whole first
    // fill. Up to then the controls still show their layout texts.
    form->ComboBox1->OnChange = [&](TObject*) { ++comboChanges; };
    form->CheckBox1->OnClick = [&](TObject*) { ++checkClicks; };
    EXPECT_EQ(form->Edit1->Text(), "Edit1");
    EXPECT_EQ(form->Label4->Caption(), "Label4");
    EXPECT_EQ(activations_, 0);

    ShowDialog();
    EXPECT_EQ(activations_, 1);
    EXPECT_EQ(FocusedControl(*form), "PageControl1");
    EXPECT_EQ(form->Label4->Caption(), "18-3-2024  14:05:09");
    EXPECT_EQ(form->Label12->Caption(), "25-3-2024  14:05:09");
    EXPECT_EQ(form->ComboBox1->Text(), "maart");
    // The fill has put "maart" in the month box, yet assigning it raised no OnChange.
    EXPECT_EQ(comboChanges, 0);
    EXPECT_EQ(checkClicks, 0);
    EXPECT_TRUE(form->CheckBox1->Checked());
}

// The shown text follows the long time format, while fields holds the hour, minute and second
// fields joined by spaces, always on 24 hours and without padding.
struct TimeRow {
    const char* longTimeFormat;
    int hour, minute, second;
    const char* shown;
    const char* fields;
};

class ActivationTimes : public Activation, public testing::WithParamInterface<TimeRow> {};

// The fields show plain numbers; the lines show the locale's long time.
TEST_P(ActivationTimes, FillTheFieldsAndTheLines) {
    const TimeRow& row = GetParam();
    FormatSettings().LongTimeFormat = row.longTimeFormat;
    FormatSettings().TimeAMString = "AM";
    FormatSettings().TimePMString = "PM";
    // The 999 milliseconds must be cut off, not rounded: 23:59:59.999 has to show as 23:59:59 and
    // must not carry into the next day.
    UseClock(EncodeDate(2024, 3, 20) + EncodeTime(row.hour, row.minute, row.second, 999));
    CreateAndShow();
    EXPECT_EQ(form->Label4->Caption(), std::string("18-3-2024  ") + row.shown);
    EXPECT_EQ(form->Label12->Caption(), std::string("25-3-2024  ") + row.shown);
    EXPECT_EQ(form->Edit1->Text() + " " + form->Edit2->Text() + " " + form->Edit3->Text(),
              row.fields);
    // The shared counters keep the 24-hour value even under an AMPM format: 14:05:07 shows as
    // 2:05:07 PM but leaves 14 in HourCount.
    EXPECT_EQ(ClockState.HourCount, row.hour);
    EXPECT_EQ(ClockState.MinCount, row.minute);
    EXPECT_EQ(ClockState.SecCount, row.second);
}

INSTANTIATE_TEST_SUITE_P(TwelveAndTwentyFourHours, ActivationTimes,
                         testing::Values(TimeRow{"h:mm:ss", 9, 5, 7, "9:05:07", "9 5 7"},
                                         TimeRow{"hh:mm:ss", 9, 5, 7, "09:05:07", "9 5 7"},
                                         TimeRow{"h:mm:ss", 0, 0, 0, "0:00:00", "0 0 0"},
                                         TimeRow{"h:mm:ss", 23, 59, 59, "23:59:59", "23 59 59"},
                                         TimeRow{"h:mm:ss AMPM", 14, 5, 7, "2:05:07 PM", "14 5 7"},
                                         TimeRow{"h:mm:ss AMPM", 0, 30, 0, "12:30:00 AM", "0 30 0"},
                                         TimeRow{"AMPM hh:mm:ss", 12, 0, 9, "PM 12:00:09",
                                                 "12 0 9"}));

// The year field holds "2000" from the layout: a clock in 2000 changes nothing,
// any other year raises the field's change, which moves the calendar.
class ActivationYears : public Activation, public testing::WithParamInterface<int> {};

TEST_P(ActivationYears, ChangeTheYearFieldOnlyWhenItsTextChanges) {
    const int year = GetParam();
    UseClock(EncodeDate(year, 3, 20) + EncodeTime(14, 5, 9, 0));
    CreateDialog();
    int changes = 0;
    // The dialog's own handler is kept and called from the counting one. Without that call the
    // calendar would not follow the year field and the last check would fail for 2024.
    auto change = form->SpinEdit1->OnChange;
    form->SpinEdit1->OnChange = [&](TObject* sender) {
        ++changes;
        change(sender);
    };
    ShowDialog();
    EXPECT_EQ(changes, year == 2000 ? 0 : 1);
    EXPECT_EQ(form->SpinEdit1->Text(), std::to_string(year));
    EXPECT_EQ(form->Calendar1->Year(), year);
}

INSTANTIATE_TEST_SUITE_P(SameAndOtherYear, ActivationYears, testing::Values(2000, 2024));

// Whatever the user changed stays: nothing refills the dialog after its first focus.
TEST_F(Activation, DoesNotHappenAgainWhenTheDialogIsActivatedAgain) {
    CreateAndShow();
    // The check box takes a real click, so its page must be in front first.
    form->PageControl1->SetActivePage(form->TabSheet3);
    QTest::mouseClick(form->CheckBox1->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    ASSERT_FALSE(form->CheckBox1->Checked());
    form->PageControl1->SetActivePage(form->TabSheet1);
    form->Edit2->SetFocus();
    // End puts the caret behind the 5 already in the field, so that typing 0 gives "50".
    QTest::keyClick(form->Edit2->Widget(), Qt::Key_End);
    QTest::keyClicks(form->Edit2->Widget(), "0");
    ASSERT_EQ(form->Edit2->Text(), "50");
    // This clock differs from the first in date and time, so a second fill would show: the minutes
    // field would go from "50" to "2".
    UseClock(EncodeDate(2025, 1, 1) + EncodeTime(1, 2, 3, 0));
    // The snapshot is taken after all the edits and is the reference for both rounds below.
    const auto before = DialogState(*form);

    SwitchAwayAndBack();
    EXPECT_EQ(activations_, 1);
    EXPECT_EQ(DialogState(*form), before);
    EXPECT_EQ(FocusedControl(*form), "Edit2");

    // Minimising and restoring is a second way to lose and regain the activity.
    form->Widget()->showMinimized();
    QApplication::processEvents();
    form->Widget()->showNormal();
    ActivateDialogAgain();
    EXPECT_EQ(activations_, 1);
    EXPECT_EQ(DialogState(*form), before);
}

TEST_F(Activation, DoesNotHappenAgainAfterAnErrorBox) {
    CreateAndShow();
    form->Button3->OnClick = [](TObject*) { throw Exception("Mislukt"); };
    const auto before = DialogState(*form);
    // The clock moves before the error box opens, so a refill on return from the box would change
    // the compared state.
    UseClock(EncodeDate(2025, 1, 1) + EncodeTime(1, 2, 3, 0));
    const auto boxes = CaptureErrorBoxes([&] {
        QTest::mouseClick(form->Button3->Widget(), Qt::LeftButton);
        QApplication::processEvents();
    });
    ASSERT_EQ(boxes.size(), 1u);
    // The box may leave the dialog inactive when it closes, so the test activates it explicitly.
    ActivateDialogAgain();
    EXPECT_EQ(activations_, 1);
    EXPECT_EQ(DialogState(*form), before);
}

// A start on a clock the dialog cannot show, past the year 9999 or before the
// year 1, as the system's clock reads it: the dialog is still made and opens,
// its first reading of the clock ends in the error box, and it still works.
class StartOnAnEdgeClock : public Activation, public testing::WithParamInterface<std::time_t> {};

TEST_P(StartOnAnEdgeClock, OpensTheDialogWithTheErrorBox) {
    const std::time_t seconds = GetParam();
    // The clock is given as a function, so the seconds are converted when the dialog reads the
    // clock, not here in the test.
    SetClock([seconds] { return LocalDateTimeOf(seconds, 0); });
    const auto boxes = CaptureErrorBoxes([&] { CreateAndShow(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Invalid argument to date encode.");
    EXPECT_TRUE(boxes[0].errorIcon);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Widget()->isVisible());
    // The failed reading left the year field at the layout's "2000", so one step up gives 2001,
    // and the calendar follows without a further box.
    const auto more = CaptureErrorBoxes([&] {
        form->SpinEdit1->SetFocus();
        PressKey(form->SpinEdit1->Widget(), Qt::Key_Up);
    });
    EXPECT_TRUE(more.empty());
    EXPECT_EQ(form->SpinEdit1->Text(), "2001");
    EXPECT_EQ(form->Calendar1->Year(), 2001);
}

// The bases are the first second of the year 10000 and of the year 1, in UTC. Two days beyond
// each, 3 January 10000 and 30 December of the year 0, no time zone offset can bring the local
// date back into range.
INSTANTIATE_TEST_SUITE_P(Year10000AndYear0, StartOnAnEdgeClock,
                         testing::Values(253402300800 + 2 * 86400, -62135596800 - 2 * 86400));

}  // namespace
