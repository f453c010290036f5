// SPDX-License-Identifier: MIT
// The hour, minute and second fields, stepped with real clicks on SpinButton1
// and real arrow keys, on a dialog filled at 14:05:09.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <string>

#include "controls/application.h"
#include "controls/base/repeat_timer.h"
#include "drive/error_boxes.h"
#include "tests/support/dialog_fixture.h"

namespace {

// Drives the three time fields with synthetic mouse and key events sent to the dialog's window,
// then compares two separate states: the text in Edit1 to Edit3 and the counters in ClockState. A
// spin click steps the counter of the focused field and writes the result into its text, while an
// arrow key steps the number in the text and leaves the counter alone. Tests therefore focus a
// field first, then act, then read both states. The timer source is manual while a test runs, so
// the time a button is held passes only through TimerSource::Advance.
enum Half { kUp, kDown };

class TimeFields : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        CreateAndShow();
        TimerSource::SetManual(true);
    }
    // The mode is set by a static call, so it belongs to the process and not to this fixture.
    // Without the reset, later tests in the same run would inherit manual timing.
    void TearDown() override {
        TimerSource::SetManual(false);
        DialogFixture::TearDown();
    }

    // Events go to the native window, so Qt itself finds the widget under the point or the one
    // with focus, as with real input. The handle is null until the form has a native window, which
    // is why SetUp shows the dialog first.
    QWindow* Window() const { return form->Widget()->windowHandle(); }
    // mapTo requires the form to be an ancestor of the control's widget. The point may lie outside
    // the control, which the drag test relies on.
    QPoint InWindow(const TControl* control, QPoint point) const {
        return control->Widget()->mapTo(form->Widget(), point);
    }
    // A point in the middle of a half of SpinButton1.
    QPoint SpinPoint(Half half) const {
        return InWindow(form->SpinButton1, {10, half == kUp ? 4 : 15});
    }

    // Press and release follow each other with no manual time between them, so no repeat can fire
    // and a left click is worth one step.
    void ClickSpin(Half half, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Window(), button, {}, SpinPoint(half));
    }
    void PressSpin(Half half) { QTest::mousePress(Window(), Qt::LeftButton, {}, SpinPoint(half)); }
    void ReleaseAt(QPoint point) { QTest::mouseRelease(Window(), Qt::LeftButton, {}, point); }
    void ClickControl(const TControl* control) {
        QTest::mouseClick(Window(), Qt::LeftButton, {},
                          InWindow(control, control->Widget()->rect().center()));
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Window(), key, modifiers);
    }
    // Clicks into a field and replaces its text by typing.
    void TypeInto(TEdit* edit, const std::string& text) {
        // The click gives the field focus, and select-all with Delete clears it, so an empty text
        // leaves the field empty. Afterwards the field keeps the focus that the next key or spin
        // click depends on.
        ClickControl(edit);
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_Delete);
        for (char c : text) {
            QTest::keyClick(Window(), c);
        }
        // A failed ASSERT leaves only this helper; the calling test records the failure and
        // carries on.
        ASSERT_EQ(edit->Text(), text);
    }

    // Pairs a field with its counter. Both pointers are borrowed, and writing through counter
    // changes the program's own ClockState.
    struct Row {
        TEdit* edit;
        Integer* counter;
    };
    Row RowOf(int index) const {
        switch (index) {
            case 0:
                return {form->Edit1, &ClockState.HourCount};
            case 1:
                return {form->Edit2, &ClockState.MinCount};
            default:
                return {form->Edit3, &ClockState.SecCount};
        }
    }
    // Numbers are not padded, so the starting time reads 14:5:9.
    std::string Texts() const {
        return form->Edit1->Text() + ":" + form->Edit2->Text() + ":" + form->Edit3->Text();
    }
    std::string Counters() const {
        return std::to_string(ClockState.HourCount) + ":" + std::to_string(ClockState.MinCount) +
               ":" + std::to_string(ClockState.SecCount);
    }
};

// Each case sets the counter directly and leaves the text stale, so the result shows which of the
// two is stepped. In the first case the field still reads 14 while the counter is 23, and a click
// up gives 0 in both.
TEST_F(TimeFields, SpinStepsTheFocusedFieldsCounterAndWrapsAtBothEnds) {
    struct Case {
        int row;
        Integer counter;
        Half half;
        const char* text;
    };
    const Case cases[] = {
        {0, 23, kUp, "0"},   {0, 0, kDown, "23"}, {0, 14, kUp, "15"},  {1, 59, kUp, "0"},
        {1, 0, kDown, "59"}, {2, 59, kUp, "0"},   {2, 0, kDown, "59"}, {2, 9, kDown, "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.counter));
        const Row row = RowOf(c.row);
        ClickControl(row.edit);
        *row.counter = c.counter;
        // The cases share one dialog, so the other fields hold whatever earlier cases left there.
        // They are compared with a snapshot taken just before the click, not with fixed values.
        std::string others[3];
        for (int other = 0; other < 3; ++other) {
            others[other] = RowOf(other).edit->Text() + "/" + std::to_string(*RowOf(other).counter);
        }
        ClickSpin(c.half);
        EXPECT_EQ(row.edit->Text(), c.text);
        EXPECT_EQ(std::to_string(*row.counter), c.text);
        EXPECT_TRUE(row.edit->Focused());
        for (int other = 0; other < 3; ++other) {
            if (other != c.row) {
                EXPECT_EQ(RowOf(other).edit->Text() + "/" + std::to_string(*RowOf(other).counter),
                          others[other]);
            }
        }
    }
}

TEST_F(TimeFields, FocusStaysInTheFieldAndFurtherClicksStepIt) {
    ClickControl(form->Edit2);
    for (int i = 0; i < 3; ++i) {
        ClickSpin(kUp);
    }
    // Three steps up and one down take the minutes from 5 to 7.
    ClickSpin(kDown);
    EXPECT_EQ(Texts(), "14:7:9");
    EXPECT_EQ(Counters(), "14:7:9");
    EXPECT_TRUE(form->Edit2->Focused());
}

TEST_F(TimeFields, SpinChangesNothingWithoutAFocusedTimeField) {
    for (const TWinControl* control : {static_cast<const TWinControl*>(form->Edit4),
                                       static_cast<const TWinControl*>(form->Edit5),
                                       static_cast<const TWinControl*>(form->Button3),
                                       static_cast<const TWinControl*>(form->Calendar1)}) {
        SCOPED_TRACE(control->Name);
        ClickControl(control);
        // Proves that the control really took the focus; otherwise the clicks below could be
        // testing whichever control had it before.
        ASSERT_TRUE(control->Focused());
        ClickSpin(kUp);
        ClickSpin(kDown);
        EXPECT_EQ(Texts(), "14:5:9");
        EXPECT_EQ(Counters(), "14:5:9");
    }
}

TEST_F(TimeFields, ArrowKeysStepTheTextAndLeaveTheCounter) {
    struct Case {
        int row;
        const char* text;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* result;
    };
    const Case cases[] = {
        // Wrap at the bound the step moves towards.
        {0, "23", Qt::Key_Up, {}, "0"},
        {0, "0", Qt::Key_Down, {}, "23"},
        {1, "59", Qt::Key_Up, {}, "0"},
        {1, "0", Qt::Key_Down, {}, "59"},
        {2, "59", Qt::Key_Up, {}, "0"},
        {2, "0", Qt::Key_Down, {}, "59"},
        // Out of range: only the bound in the direction of the step counts.
        {0, "75", Qt::Key_Up, {}, "0"},
        {0, "75", Qt::Key_Down, {}, "74"},
        {0, "-5", Qt::Key_Up, {}, "-4"},
        {0, "-5", Qt::Key_Down, {}, "23"},
        {1, "-5", Qt::Key_Down, {}, "59"},
        {2, "-5", Qt::Key_Down, {}, "59"},
        // Every accepted form of a number.
        {0, "07", Qt::Key_Up, {}, "8"},
        {0, " 7", Qt::Key_Up, {}, "8"},
        {0, "+7", Qt::Key_Up, {}, "8"},
        {0, "$A", Qt::Key_Up, {}, "11"},
        {1, "0x1F", Qt::Key_Down, {}, "30"},
        {2, "$FFFFFFFF", Qt::Key_Up, {}, "0"},
        // No 32-bit wrap-around in v + 1 and v - 1.
        {0, "2147483647", Qt::Key_Up, {}, "0"},
        {0, "-2147483648", Qt::Key_Down, {}, "23"},
        {2, "-2147483648", Qt::Key_Up, {}, "-2147483647"},
        // Modifiers are ignored.
        {0, "7", Qt::Key_Up, Qt::ShiftModifier, "8"},
        {1, "7", Qt::Key_Up, Qt::ControlModifier, "8"},
        {2, "7", Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, "6"},
        // Other keys do not step.
        {0, "7", Qt::Key_Left, {}, "7"},
        {0, "7", Qt::Key_Right, {}, "7"},
        {0, "7", Qt::Key_PageUp, {}, "7"},
        {1, "7", Qt::Key_PageDown, {}, "7"},
    };
    for (const Case& c : cases) {
        const Row row = RowOf(c.row);
        SCOPED_TRACE(row.edit->Name + " '" + c.text + "' key " + std::to_string(c.key));
        TypeInto(row.edit, c.text);
        Key(c.key, c.modifiers);
        EXPECT_EQ(row.edit->Text(), c.result);
        EXPECT_TRUE(row.edit->Focused());
        // The same dialog serves every case, so this also shows that typing into the fields never
        // reaches the counters.
        EXPECT_EQ(Counters(), "14:5:9");
    }
}

TEST_F(TimeFields, UnconvertibleTextShowsTheErrorAndChangesNothing) {
    struct Case {
        int row;
        const char* text;
        Qt::Key key;
    };
    // Near misses of accepted forms: a leading space converts but a trailing one does not,
    // 2147483648 is one above the 32-bit maximum, and $100000000 needs 33 bits.
    const Case cases[] = {
        {0, "", Qt::Key_Up},           {0, "7 ", Qt::Key_Down},
        {1, "2147483648", Qt::Key_Up}, {1, "-2147483649", Qt::Key_Down},
        {2, "abc", Qt::Key_Up},        {2, "   ", Qt::Key_Down},
        {0, "-", Qt::Key_Up},          {1, "0x", Qt::Key_Up},
        {2, "7.5", Qt::Key_Up},        {0, "$100000000", Qt::Key_Up},
    };
    for (const Case& c : cases) {
        const Row row = RowOf(c.row);
        SCOPED_TRACE(row.edit->Name + " '" + c.text + "'");
        TypeInto(row.edit, c.text);
        auto* line = static_cast<QLineEdit*>(row.edit->Widget());
        // Typing leaves the cursor behind the last character. Starting from 0 makes a cursor moved
        // by the key, or by rewriting the text, show up in the check below.
        line->setCursorPosition(0);
        // The message quotes the text exactly as typed, spaces included: '7 ' keeps its trailing
        // space.
        const std::string expected = std::string("'") + c.text + "' is not a valid integer value.";
        // The same key on the same text fails again each time.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto boxes = CaptureErrorBoxes([&] { Key(c.key); });
            // This has to stop the test on a mismatch, because the following lines index boxes[0].
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, expected);
            EXPECT_EQ(boxes[0].caption, Application->Title());
            EXPECT_TRUE(boxes[0].errorIcon);
            EXPECT_EQ(boxes[0].buttonCount, 1);
            EXPECT_TRUE(boxes[0].okButton);
            EXPECT_EQ(row.edit->Text(), c.text);
            EXPECT_EQ(line->cursorPosition(), 0);
            EXPECT_EQ(Counters(), "14:5:9");
        }
        // The error moved no focus: the window still has the field as its focus,
        // which a window manager gives back when it activates the window again.
        EXPECT_EQ(form->Widget()->focusWidget(), row.edit->Widget());
        form->Widget()->activateWindow();
        // Activation is asynchronous, so the focus is checked only once the window system has
        // reported the window active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
        EXPECT_TRUE(row.edit->Focused());
    }
}

// Two Up keys bring the text to 16 while the counter stays 14, so the spin click shows 15, not 17.
// The typed 20 is likewise overwritten: one step down from 15 gives 14.
TEST_F(TimeFields, CounterAndTextDriftApartAndASpinClickGoesOnFromTheCounter) {
    ClickControl(form->Edit1);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(form->Edit1->Text(), "16");
    EXPECT_EQ(ClockState.HourCount, 14);
    ClickSpin(kUp);
    EXPECT_EQ(form->Edit1->Text(), "15");
    EXPECT_EQ(ClockState.HourCount, 15);
    TypeInto(form->Edit1, "20");
    ClickSpin(kDown);
    EXPECT_EQ(form->Edit1->Text(), "14");
    EXPECT_EQ(ClockState.HourCount, 14);
}

TEST_F(TimeFields, QuickClickStepsOnceAtTheRelease) {
    ClickControl(form->Edit3);
    PressSpin(kUp);
    EXPECT_EQ(form->Edit3->Text(), "9");
    ReleaseAt(SpinPoint(kUp));
    EXPECT_EQ(form->Edit3->Text(), "10");
}

// One hold gives four steps: at 400, 500 and 600 ms, then at the release, taking the seconds from
// 9 to 13. The 399 ms check pins the first delay to the millisecond.
TEST_F(TimeFields, HeldHalfRepeatsAfter400MsThenEvery100MsAndOnceMoreOnRelease) {
    ClickControl(form->Edit3);
    PressSpin(kUp);
    TimerSource::Advance(399);
    EXPECT_EQ(form->Edit3->Text(), "9");
    TimerSource::Advance(1);
    EXPECT_EQ(form->Edit3->Text(), "10");
    TimerSource::Advance(100);
    EXPECT_EQ(form->Edit3->Text(), "11");
    TimerSource::Advance(100);
    EXPECT_EQ(form->Edit3->Text(), "12");
    ReleaseAt(SpinPoint(kUp));
    EXPECT_EQ(form->Edit3->Text(), "13");
    EXPECT_EQ(ClockState.SecCount, 13);
    EXPECT_TRUE(form->Edit3->Focused());
}

TEST_F(TimeFields, DragOffRightButtonAndDoubleClick) {
    ClickControl(form->Edit3);
    // Pressed, dragged off before the first repeat and released outside.
    PressSpin(kUp);
    TimerSource::Advance(300);
    // Level with the upper half, so the pointer leaves the button sideways only.
    const QPoint outside = InWindow(form->SpinButton1, {40, 4});
    QTest::mouseMove(Window(), outside);
    // Brings the hold to 800 ms, well past the 400 ms delay, so a repeat still running outside the
    // button would have changed the text.
    TimerSource::Advance(500);
    ReleaseAt(outside);
    EXPECT_EQ(form->Edit3->Text(), "9");
    ClickSpin(kUp, Qt::RightButton);
    ClickSpin(kDown, Qt::RightButton);
    EXPECT_EQ(form->Edit3->Text(), "9");
    // A double click contains two presses and two releases, and Qt delivers the second press to a
    // widget as a double-click event. Both must count as steps: 9 to 8 to 7.
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, SpinPoint(kDown));
    EXPECT_EQ(form->Edit3->Text(), "7");
    EXPECT_EQ(ClockState.SecCount, 7);
}

}  // namespace
