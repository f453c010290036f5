// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "controls/application.h"
#include "runtime/date_time.h"
#include "runtime/format_settings.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/dialog_state.h"

namespace {

TDateTime At(int year, int month, int day, int hour, int minute, int second, int msec = 0) {
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, msec);
}

// Opens the dialog on a chosen day with a scripted clock, then works the controls of one page and
// compares captions, colours and focus. Call StartOn() before ClockReads(): it installs a clock of
// its own, and creating the dialog would otherwise use up scripted readings.
class InternetPage : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // Fixed formats keep the expected captions independent of the machine's locale, and they
        // must be set before the dialog is created. With these, 2 April 2024 at a quarter past
        // nine reads "2-4-2024 9:15:00", without leading zeros.
        FormatSettings().ShortDateFormat = "d-M-yyyy";
        FormatSettings().DateSeparator = "-";
        FormatSettings().LongTimeFormat = "h:mm:ss";
        FormatSettings().TimeSeparator = ":";
    }

    // Starts the dialog on the given day and brings the "Tijd" page to the front.
    void StartOn(int year, int month, int day) {
        // The clock must be set before the dialog exists, since the dialog already shows a next
        // date and time when it starts.
        UseClock(At(year, month, day, 9, 0, 0));
        CreateAndShow();
        form->PageControl1->SetActivePage(form->TabSheet3);
    }

    // From now on the clock gives these readings, one per call, then the last again.
    void ClockReads(std::vector<TDateTime> readings) {
        // Counting restarts here, so reads_ tells how many readings were taken since this call.
        reads_ = 0;
        // The lambda keeps its own copy of the list, which may therefore be a temporary. The list
        // needs at least one reading, because size() - 1 is taken as the last index.
        SetClock([this, readings] {
            // With two readings the calls get index 0, 1, 1 and so on, while reads_ goes on
            // counting past the end; a third call thus shows up as 3.
            const size_t next = std::min(reads_++, readings.size() - 1);
            return readings[next];
        });
    }

    void ClickSync() {
        QTest::mouseClick(form->Button4->Widget(), Qt::LeftButton);
        QApplication::processEvents();
    }

    void ClickCheckBox() {
        // Aims at the left end of the wide control, where the box is; without a position QTest
        // would click the centre.
        QTest::mouseClick(form->CheckBox1->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    }

    // An editable combo box holds its text in a child line edit, and that child is what must
    // receive the clicks and keys.
    QLineEdit* ServerEdit() const { return form->ComboBox2->Widget()->findChild<QLineEdit*>(); }

    size_t reads_ = 0;
};

// Of started only the date counts, as StartOn() always begins at nine. The first reading feeds
// label4; the second gives label12 its time, while label12's date follows from the start day.
struct SyncRow {
    TDateTime started;
    TDateTime first;
    TDateTime second;
    const char* label4;
    const char* label12;
};

class UpdateNow : public InternetPage, public testing::WithParamInterface<SyncRow> {};

TEST_P(UpdateNow, ShowsThePressAndTheNextDateFromTheStart) {
    const SyncRow& row = GetParam();
    Word year = 0;
    Word month = 0;
    Word day = 0;
    DecodeDate(row.started, year, month, day);
    StartOn(year, month, day);
    ClockReads({row.first, row.second});
    ClickSync();
    // One reading for Label4 and a separate one for Label12. The rows whose two readings differ
    // would fail if a single reading served both.
    EXPECT_EQ(reads_, 2u);
    EXPECT_EQ(form->Label4->Caption(), row.label4);
    EXPECT_EQ(form->Label12->Caption(), row.label12);
    EXPECT_EQ(form->Label5->Caption(), TForm1::kFirstTimeServer);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, UpdateNow,
    testing::Values(
        SyncRow{At(2024, 3, 20, 9, 0, 0), At(2024, 3, 20, 14, 5, 9), At(2024, 3, 20, 14, 5, 9),
                "20-3-2024 14:05:09", "27-3-2024  14:05:09"},
        SyncRow{At(2024, 6, 21, 9, 0, 0), At(2024, 6, 21, 8, 0, 0), At(2024, 6, 21, 8, 0, 0),
                "21-6-2024 8:00:00", "1-7-2024  8:00:00"},
        SyncRow{At(2024, 12, 21, 9, 0, 0), At(2024, 12, 22, 10, 30, 0), At(2024, 12, 22, 10, 30, 0),
                "22-12-2024 10:30:00", "1-1-2025  10:30:00"},
        SyncRow{At(2024, 12, 31, 9, 0, 0), At(2024, 12, 31, 10, 30, 0), At(2024, 12, 31, 10, 30, 0),
                "31-12-2024 10:30:00", "11-1-2025  10:30:00"},
        SyncRow{At(2025, 1, 31, 9, 0, 0), At(2025, 1, 31, 12, 0, 0), At(2025, 1, 31, 12, 0, 0),
                "31-1-2025 12:00:00", "11-2-2025  12:00:00"},
        SyncRow{At(2023, 2, 21, 9, 0, 0), At(2023, 2, 21, 12, 0, 0), At(2023, 2, 21, 12, 0, 0),
                "21-2-2023 12:00:00", "1-3-2023  12:00:00"},
        SyncRow{At(2024, 3, 20, 9, 0, 0), At(2024, 4, 2, 9, 15, 0), At(2024, 4, 2, 9, 15, 0),
                "2-4-2024 9:15:00", "27-3-2024  9:15:00"},
        // At exactly midnight the date stands alone; the next line still shows a time.
        SyncRow{At(2024, 3, 20, 9, 0, 0), At(2024, 3, 21, 0, 0, 0), At(2024, 3, 21, 0, 0, 0),
                "21-3-2024", "27-3-2024  0:00:00"},
        SyncRow{At(2024, 3, 20, 9, 0, 0), At(2024, 3, 21, 0, 0, 0, 999),
                At(2024, 3, 21, 0, 0, 0, 999), "21-3-2024", "27-3-2024  0:00:00"},
        // Two readings, each in its own second, or its own day.
        SyncRow{At(2024, 3, 20, 9, 0, 0), At(2024, 3, 20, 14, 5, 9, 999),
                At(2024, 3, 20, 14, 5, 10), "20-3-2024 14:05:09", "27-3-2024  14:05:10"},
        SyncRow{At(2024, 3, 20, 9, 0, 0), At(2024, 3, 20, 23, 59, 59, 999),
                At(2024, 3, 21, 0, 0, 0), "20-3-2024 23:59:59", "27-3-2024  0:00:00"}));

TEST_F(InternetPage, EveryPressGivesTheSameNextDateWithAFreshTime) {
    StartOn(2024, 12, 24);
    // This is the line as set at the start; the first press replaces it with 4-1-2025, that is 24
    // minus 20 in the next month.
    ASSERT_EQ(form->Label12->Caption(), "1-1-2025  9:00:00");
    ClockReads({At(2024, 12, 24, 10, 0, 0), At(2024, 12, 24, 10, 0, 1)});
    ClickSync();
    EXPECT_EQ(form->Label12->Caption(), "4-1-2025  10:00:01");
    // Pressing three days later must leave the date at 4 January and renew only the time.
    ClockReads({At(2024, 12, 27, 11, 0, 0), At(2024, 12, 27, 11, 0, 0)});
    ClickSync();
    EXPECT_EQ(form->Label4->Caption(), "27-12-2024 11:00:00");
    EXPECT_EQ(form->Label12->Caption(), "4-1-2025  11:00:00");
    // The step into the next year is taken once; a second press in December must not add another.
    EXPECT_EQ(ClockState.NextSyncYear, 2025);
}

// Label5 takes the server box's text exactly: typed, chosen or cleared.
TEST_F(InternetPage, ShowsTheServerBoxTextAsItIs) {
    StartOn(2024, 3, 20);
    QTest::mouseClick(ServerEdit(), Qt::LeftButton);
    // Selects the old text so that the typing replaces it.
    QTest::keyClick(ServerEdit(), Qt::Key_A, Qt::ControlModifier);
    // The spaces at both ends show that nothing is trimmed.
    QTest::keyClicks(ServerEdit(), " tijd.example.org  ");
    ClickSync();
    EXPECT_EQ(form->Label5->Caption(), " tijd.example.org  ");

    QTest::mouseClick(ServerEdit(), Qt::LeftButton);
    // The typed text is not an item of the list, so Down goes to the first item, and the next Down
    // to the second.
    QTest::keyClick(ServerEdit(), Qt::Key_Down);
    ClickSync();
    EXPECT_EQ(form->Label5->Caption(), TForm1::kFirstTimeServer);
    QTest::mouseClick(ServerEdit(), Qt::LeftButton);
    QTest::keyClick(ServerEdit(), Qt::Key_Down);
    ClickSync();
    EXPECT_EQ(form->Label5->Caption(), TForm1::kSecondTimeServer);

    QTest::mouseClick(ServerEdit(), Qt::LeftButton);
    QTest::keyClick(ServerEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ServerEdit(), Qt::Key_Delete);
    ASSERT_EQ(form->ComboBox2->Text(), "");
    ClickSync();
    EXPECT_EQ(form->Label5->Caption(), "");
    // The label sizes itself to its caption, so an empty one has no width.
    EXPECT_EQ(form->Label5->Width(), 0);
}

// The page's status texts, in the order the check box's handler sets them.
std::vector<TControl*> StatusControls(const TForm1& f) {
    // Label8 to Label11 and the check box itself are left out because they keep their colours, as
    // the unchecking test verifies.
    return {f.Label2, f.ComboBox2, f.Label3,  f.Label4, f.Label5,
            f.Label6, f.Label7,    f.Label12, f.Label13};
}

TEST_F(InternetPage, UncheckingGreysTheStatusAndDisablesTheButton) {
    StartOn(2024, 3, 20);
    const auto before = DialogState(*form);
    ClickCheckBox();
    ASSERT_FALSE(form->CheckBox1->Checked());
    for (const TControl* control : StatusControls(*form)) {
        EXPECT_EQ(control->Font().Color(), clGrayText) << control->Name;
    }
    EXPECT_EQ(form->Label8->Font().Color(), clWindowText);
    EXPECT_EQ(form->Label9->Font().Color(), clWindowText);
    EXPECT_EQ(form->Label10->Font().Color(), clWindowText);
    EXPECT_EQ(form->Label11->Font().Color(), clBlue);
    EXPECT_EQ(form->CheckBox1->Font().Color(), clWindowText);
    EXPECT_FALSE(form->Button4->Enabled());
    // The server box only looks grey: it stays enabled and can still be edited.
    EXPECT_TRUE(form->ComboBox2->Enabled());
    EXPECT_EQ(FocusedControl(*form), "Button1");
    for (const char* name : {"Label8", "Label9", "Label10", "Label11", "Edit1", "ComboBox3"}) {
        // The state is read afresh for each name and compared with the snapshot taken while the
        // box was still checked.
        EXPECT_EQ(DialogState(*form)[name], before.at(name)) << name;
    }

    // Drawn so: the status in grey, the notice in black, the link in blue.
    const std::set<QRgb> grey{RgbOf(clGrayText)};
    EXPECT_EQ(InkColours(form->Label3->Widget()), grey);
    EXPECT_EQ(InkColours(form->Label12->Widget()), grey);
    EXPECT_EQ(InkColours(ServerEdit()), grey);
    EXPECT_EQ(InkColours(form->Label8->Widget()), std::set<QRgb>{RgbOf(clWindowText)});
    EXPECT_EQ(InkColours(form->Label11->Widget()), std::set<QRgb>{RgbOf(clBlue)});
}

TEST_F(InternetPage, CheckingAgainRestoresTheWindowTextColour) {
    StartOn(2024, 3, 20);
    ClickCheckBox();
    // Unchecking has already put the focus on Button1. Moving it away makes sure that the focus
    // found there later comes from the second toggle.
    form->Button2->SetFocus();
    ClickCheckBox();
    ASSERT_TRUE(form->CheckBox1->Checked());
    for (const TControl* control : StatusControls(*form)) {
        EXPECT_EQ(control->Font().Color(), clWindowText) << control->Name;
    }
    EXPECT_TRUE(form->Button4->Enabled());
    EXPECT_EQ(FocusedControl(*form), "Button1");
    // "OK" is drawn as the button Enter presses: framed, where the others are not.
    EXPECT_EQ(form->Button1->Widget()->grab().toImage().pixel(0, 10) & 0xFFFFFFu,
              RgbOf(clWindowFrame));
    // The pixel lies on the button's left edge, halfway down its 20 pixels; the mask drops the
    // alpha byte before comparing.
    EXPECT_EQ(form->Button2->Widget()->grab().toImage().pixel(0, 10) & 0xFFFFFFu,
              RgbOf(clBtnHighlight));
    const std::set<QRgb> black{RgbOf(clWindowText)};
    EXPECT_EQ(InkColours(form->Label3->Widget()), black);
    EXPECT_EQ(InkColours(ServerEdit()), black);
}

TEST_F(InternetPage, WhileUncheckedTheButtonCannotBePressedButTheServerBoxWorks) {
    StartOn(2024, 3, 20);
    ClickCheckBox();
    // Kept as a copy, to compare with after the attempts to press the button.
    const std::string label4 = form->Label4->Caption();
    ClockReads({At(2024, 3, 20, 15, 0, 0)});
    ClickSync();
    form->Button4->SetFocus();
    // Sent straight to the button's widget, so the key reaches it whether or not SetFocus() had
    // any effect. No clock reading afterwards means the handler did not run.
    QTest::keyClick(form->Button4->Widget(), Qt::Key_Space);
    EXPECT_EQ(reads_, 0u);
    EXPECT_EQ(form->Label4->Caption(), label4);

    QTest::mouseClick(ServerEdit(), Qt::LeftButton);
    QTest::keyClick(ServerEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ServerEdit(), "tijd.example.org");
    EXPECT_EQ(form->ComboBox2->Text(), "tijd.example.org");
    QTest::keyClick(ServerEdit(), Qt::Key_Down);
    EXPECT_EQ(form->ComboBox2->Text(), TForm1::kFirstTimeServer);
    // Choosing another server must not bring back the normal text colour.
    EXPECT_EQ(form->ComboBox2->Font().Color(), clGrayText);
}

// After a toggle "OK" has the focus, so Enter ends the program.
TEST_F(InternetPage, EnterRightAfterAToggleEndsTheProgram) {
    // Each pass starts a new dialog with the box checked; DestroyForms() at the end clears the
    // terminated flag for the next one.
    for (const bool byKeyboard : {true, false}) {
        StartOn(2024, 3, 20);
        if (byKeyboard) {
            form->CheckBox1->SetFocus();
            QTest::keyClick(form->CheckBox1->Widget(), Qt::Key_Space);
        } else {
            ClickCheckBox();
        }
        ASSERT_FALSE(form->CheckBox1->Checked());
        EXPECT_FALSE(Application->Terminated());
        // No control is focused by hand here: Enter goes wherever the toggle has left the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(Application->Terminated()) << byKeyboard;
        Application->DestroyForms();
    }
}

TEST_F(InternetPage, TheTimeZonePageChangesNothingElse) {
    StartOn(2024, 3, 20);
    form->PageControl1->SetActivePage(form->TabSheet2);
    // Taken after the page switch, so that the switch itself does not count as a difference.
    auto before = DialogState(*form);
    QTest::mouseClick(form->CheckBox2->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    EXPECT_TRUE(form->CheckBox2->Checked());
    QLineEdit* zone = form->ComboBox3->Widget()->findChild<QLineEdit*>();
    QTest::mouseClick(zone, Qt::LeftButton);
    QTest::keyClick(zone, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(zone, "Tokio");
    EXPECT_EQ(form->ComboBox3->Text(), "Tokio");
    // Typing has left no item selected, so two presses of Down end at index 1.
    QTest::keyClick(zone, Qt::Key_Down);
    QTest::keyClick(zone, Qt::Key_Down);
    EXPECT_EQ(form->ComboBox3->ItemIndex(), 1);
    // The second click restores the check box, so that it can stay in the comparison.
    QTest::mouseClick(form->CheckBox2->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    EXPECT_FALSE(form->CheckBox2->Checked());
    auto after = DialogState(*form);
    // ComboBox3 was changed on purpose and is dropped from both sides; everything else must match.
    before.erase("ComboBox3");
    after.erase("ComboBox3");
    EXPECT_EQ(after, before);
    EXPECT_FALSE(Application->Terminated());
}

}  // namespace
