// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QTimer>
#include <string>
#include <tuple>

#include "controls/application.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/dialog_state.h"

namespace {

// The helpers work as a pair: Focus brings up the page that holds the control and gives it the
// focus, and Press then sends its key to whatever widget has the focus. A failed focus check
// doesn't stop the test, so the key would go to another control; the name in the message tells
// which one.
class Exit : public DialogFixture {
protected:
    TWinControl* Focus(const std::string& name) {
        TWinControl* control = ControlNamed(*form, name);
        ShowPageHolding(*form, control);
        control->SetFocus();
        EXPECT_TRUE(control->Focused()) << name;
        return control;
    }

    void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
};

class ExitButtons : public Exit, public testing::WithParamInterface<const char*> {};

TEST_P(ExitButtons, EndTheProgramWhenClicked) {
    CreateAndShow();
    QTest::mouseClick(ControlNamed(*form, GetParam())->Widget(), Qt::LeftButton);
    EXPECT_TRUE(Application->Terminated());
    // No question asked, nothing hidden: the window stays until the loop ends.
    EXPECT_TRUE(form->Widget()->isVisible());
    // Terminate leaves its flag set; destroying the forms is expected to clear it again.
    Application->DestroyForms();
    EXPECT_FALSE(Application->Terminated());
}

INSTANTIATE_TEST_SUITE_P(OkAndAnnuleren, ExitButtons, testing::Values("Button1", "Button2"));

TEST_F(Exit, AClickOnOkEndsTheRunningApplication) {
    CreateDialog();
    // Owns both timers below: when it goes at the end of the test, a timer still pending is
    // dropped and can't write to timedOut afterwards.
    QObject context;
    bool timedOut = false;
    // Run doesn't return until the application ends, so the click has to be queued beforehand; it
    // fires once the event loop turns.
    QTimer::singleShot(0, &context, [this] {
        form->Widget()->activateWindow();
        QTest::mouseClick(form->Button1->Widget(), Qt::LeftButton);
    });
    // If the click fails to end the loop, this ends it after five seconds, and the test fails on
    // timedOut instead of hanging.
    QTimer::singleShot(5000, &context, [&timedOut] {
        timedOut = true;
        Application->Terminate();
    });
    Application->Run();
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(activations_, 1);
}

// The title bar's close button, Alt+F4 and the window manager all send a close request.
TEST_F(Exit, ACloseRequestEndsTheProgram) {
    CreateAndShow();
    // close() returns false when the window refuses the request: the request sets the flag, but
    // the window itself stays open.
    EXPECT_FALSE(form->Widget()->close());
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(form->Widget()->isVisible());
}

TEST_F(Exit, ToepassenTakesTheFocusAndDoesNothingElse) {
    CreateAndShow();
    const auto before = DialogState(*form);
    QTest::mouseClick(form->Button3->Widget(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(FocusedControl(*form), "Button3");
    // Holds although the focus has moved to Button3, so DialogState must not count the focus.
    EXPECT_EQ(DialogState(*form), before);
    EXPECT_TRUE(form->Widget()->isVisible());
}

TEST_F(Exit, EscPressesNothing) {
    CreateAndShow();
    const auto before = DialogState(*form);
    // One dialog serves all the names and the flag isn't reset in between, so after a failure the
    // first name reported is the one to look at.
    for (const char* name : {"PageControl1", "Button1", "Button2", "Button3", "Edit1", "Calendar1",
                             "ComboBox1", "SpinEdit1", "CheckBox1", "ComboBox2"}) {
        Focus(name);
        Press(Qt::Key_Escape);
        EXPECT_FALSE(Application->Terminated()) << name;
        EXPECT_TRUE(form->Widget()->isVisible()) << name;
    }
    EXPECT_EQ(DialogState(*form), before);
}

struct EnterRow {
    const char* control;
    // Whether Enter on the control ends the program; false for Button3 too, as its click ends
    // nothing.
    bool ends;
};

// Each row with the main Enter key and with the keypad's.
class ExitEnter : public Exit, public testing::WithParamInterface<std::tuple<EnterRow, bool>> {};

// No button is the default: Enter presses only a push button that has the focus.
TEST_P(ExitEnter, PressesOnlyAFocusedPushButton) {
    const auto& [row, keypad] = GetParam();
    CreateAndShow();
    Focus(row.control);
    // Qt reports the two Enter keys as different codes, Key_Return for the main one and Key_Enter
    // for the keypad's, so a control could handle one and miss the other.
    if (keypad) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    } else {
        Press(Qt::Key_Return);
    }
    EXPECT_EQ(Application->Terminated(), row.ends);
}

// Ten rows times two keys give twenty tests, each with its own dialog.
INSTANTIATE_TEST_SUITE_P(
    EachKindOfControl, ExitEnter,
    testing::Combine(testing::Values(EnterRow{"Button1", true}, EnterRow{"Button2", true},
                                     EnterRow{"Button3", false}, EnterRow{"Edit1", false},
                                     EnterRow{"Calendar1", false}, EnterRow{"ComboBox1", false},
                                     EnterRow{"SpinEdit1", false}, EnterRow{"CheckBox1", false},
                                     EnterRow{"ComboBox2", false}, EnterRow{"PageControl1", false}),
                     testing::Bool()));

}  // namespace
