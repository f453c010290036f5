// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>

#include "controls/application.h"
#include "runtime/exceptions.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/dialog_state.h"
#include "tests/support/error_boxes.h"

namespace {

class ErrorBox : public DialogFixture {
protected:
    // Clicks "Toepassen" with a handler that fails as given.
    std::vector<SeenErrorBox> ClickFailingButton(const std::function<void()>& fail) {
        form->Button3->OnClick = [fail](TObject*) { fail(); };
        return CaptureErrorBoxes([&] {
            QTest::mouseClick(form->Button3->Widget(), Qt::LeftButton);
            QApplication::processEvents();
        });
    }
};

TEST_F(ErrorBox, ShowsTheMessageUnderTheTitleWithAnErrorIconAndOneButton) {
    CreateAndShow();
    const std::pair<const char*, const char*> cases[] = {
        {"Invalid argument to date encode", "Invalid argument to date encode."},
        {"", ""},
        {"Al klaar.", "Al klaar."},
        {"Open (dicht)", "Open (dicht)"},
    };
    for (const auto& [message, text] : cases) {
        const auto boxes = ClickFailingButton([raised = message] { throw Exception(raised); });
        ASSERT_EQ(boxes.size(), 1u) << message;
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].caption, "error_box_test");
        EXPECT_EQ(boxes[0].caption, Application->Title());
        EXPECT_TRUE(boxes[0].errorIcon);
        EXPECT_EQ(boxes[0].buttonCount, 1);
        EXPECT_TRUE(boxes[0].okButton);
    }
}

TEST_F(ErrorBox, AnAbortIsSilentAndEndsOnlyItsHandler) {
    CreateAndShow();
    bool handlerWentOn = false;
    bool callerWentOn = false;
    form->CheckBox2->OnClick = [&](TObject*) {
        throw EAbort("Operation aborted");
        handlerWentOn = true;
    };
    EXPECT_TRUE(ClickFailingButton([&] {
                    form->CheckBox2->SetChecked(true);
                    callerWentOn = true;
                }).empty());
    EXPECT_FALSE(handlerWentOn);
    EXPECT_TRUE(callerWentOn);
    EXPECT_TRUE(form->CheckBox2->Checked());
}

// A handler raised by an assignment fails: its box comes up, and the code that
// made the assignment goes on.
TEST_F(ErrorBox, TheAssigningCodeGoesOnAfterTheBox) {
    CreateAndShow();
    form->CheckBox2->OnClick = [](TObject*) { throw EConvertError("Fout in de klik"); };
    std::string after;
    const auto boxes = ClickFailingButton([&] {
        form->CheckBox2->SetChecked(true);
        after = "verder";
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Fout in de klik.");
    EXPECT_EQ(after, "verder");
}

// After the box the focus is where it was, and the dialog is not filled again.
TEST_F(ErrorBox, GivesTheFocusBackAndLeavesTheDialogAsItWas) {
    CreateAndShow();
    form->Edit2->SetFocus();
    QTest::keyClick(form->Edit2->Widget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->Edit2->Widget(), "x");
    const auto before = DialogState(*form);
    const auto boxes = CaptureErrorBoxes([&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QApplication::processEvents();
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "'x' is not a valid integer value.");
    QApplication::processEvents();
    EXPECT_EQ(FocusedControl(*form), "Edit2");
    EXPECT_TRUE(form->Widget()->isActiveWindow());
    EXPECT_EQ(activations_, 1);
    EXPECT_EQ(DialogState(*form), before);

    ASSERT_EQ(ClickFailingButton([] { throw Exception("Mislukt"); }).size(), 1u);
    QApplication::processEvents();
    EXPECT_EQ(FocusedControl(*form), "Button3");
    EXPECT_EQ(activations_, 1);
}

}  // namespace
