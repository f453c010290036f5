// SPDX-License-Identifier: MIT
// TSpinEdit set up as the dialog's year field (limits 0 and 0, at most four
// typed characters, 2000 to start), driven by real keys, clicks and pastes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/repeat_timer.h"
#include "controls/edit.h"
#include "controls/form.h"
#include "controls/spin_button.h"
#include "controls/spin_edit.h"
#include "runtime/format_settings.h"

namespace {

using Texts = std::vector<std::string>;

class SpinEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.SetClientSize(160, 60);
        other = std::make_unique<TEdit>(&form);
        other->SetBounds(8, 8, 40, 20);
        spin = std::make_unique<TSpinEdit>(&form);
        spin->SetBounds(60, 8, 65, 22);
        spin->SetMaxLength(4);
        spin->SetLimits(0, 0);
        spin->SetValue(2000);
        spin->OnChange = [this](TObject*) { seen.push_back(spin->Text()); };
        form.Show();
        form.Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
        other->SetFocus();
        TimerSource::SetManual(true);
    }
    void TearDown() override {
        TimerSource::SetManual(false);
        LoadFormatSettingsFromLocale();
    }

    QWindow* Window() { return form.Widget()->windowHandle(); }
    QLineEdit* Line() { return static_cast<QLineEdit*>(spin->Widget()); }
    QPoint InWindow(const TControl& control, QPoint point) {
        return control.Widget()->mapTo(form.Widget(), point);
    }
    void ClickInto(const TControl& control) {
        QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(control, {4, 8}));
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Window(), key, modifiers);
    }
    void Type(const std::string& text) {
        // One key click per character, so the field accepts or refuses each on its own, as with
        // real typing.
        for (char c : text) {
            QTest::keyClick(Window(), c);
        }
    }
    // Focuses the field by a click and clears it by keys.
    void Clear() {
        ClickInto(*spin);
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_Delete);
        // Deleting the old text raises OnChange too; dropping that entry leaves only what the test
        // does next.
        seen.clear();
    }
    // A point on the upper or lower half of the field's own step buttons.
    QPoint StepPoint(bool up) {
        const TSpinButton& button = *spin->Button();
        // Close to the outer edges, well away from the row where the halves meet: row 2 from the
        // top, or the third row from the bottom.
        return InWindow(button, {button.Width() / 2, up ? 2 : button.Height() - 3});
    }

    std::unique_ptr<TEdit> other;
    std::unique_ptr<TSpinEdit> spin;
    Texts seen;
    // Last, so that its window and every widget in it go before the controls.
    TForm form;
};

TEST_F(SpinEditTest, ValueIsTheTextAsAnIntegerOrMinValue) {
    struct Case {
        const char* text;
        Integer value;
    };
    // A leading space and a $ for hexadecimal convert; a trailing space, a fraction, a lone sign
    // or a number too large does not, and gives MinValue, here 0.
    for (const Case c : {Case{"2000", 2000}, Case{"-1", -1}, Case{"007", 7}, Case{" 7", 7},
                         Case{"$10", 16}, Case{"", 0}, Case{"-", 0}, Case{"+", 0}, Case{"1.5", 0},
                         Case{"12a", 0}, Case{"7 ", 0}, Case{"99999999999", 0}}) {
        spin->SetText(c.text);
        EXPECT_EQ(spin->Value(), c.value) << "'" << c.text << "'";
    }
    // With a lower limit of 5 the fallback can be told from a plain 0.
    spin->SetLimits(5, 10);
    spin->SetText("x");
    EXPECT_EQ(spin->Value(), 5);
}

TEST_F(SpinEditTest, AssignedValueIsLimitedOnlyWhenTheLimitsDiffer) {
    // The text is already "2000", so the handler stays silent.
    spin->SetValue(2000);
    EXPECT_EQ(seen, Texts{});
    // The four-character limit binds typing and pasting, not assignment: "10000" has five.
    spin->SetValue(10000);
    spin->SetValue(-5);
    EXPECT_EQ(seen, (Texts{"10000", "-5"}));
    spin->SetLimits(1, 9999);
    spin->SetValue(10000);
    spin->SetValue(0);
    EXPECT_EQ(seen, (Texts{"10000", "-5", "9999", "1"}));
}

TEST_F(SpinEditTest, TypedCharactersAreFilteredAndLimitedToFour) {
    // Set before typing, because the filter lets through the current separator: the comma is kept
    // and the point dropped.
    FormatSettings().DecimalSeparator = ",";
    Clear();
    // x, the point, the space and A are refused; 1, 9, 9, 9 fill the four places, so the last 9
    // finds no room.
    Type("1x9.9 9A9");
    Key(Qt::Key_Return);
    Key(Qt::Key_Enter);
    EXPECT_EQ(spin->Text(), "1999");
    // Each accepted character changed the text once, and the handler saw it.
    EXPECT_EQ(seen, (Texts{"1", "19", "199", "1999"}));
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Home);
    // Backspace left "199", so the minus takes the fourth place at the front and the plus no
    // longer fits.
    Type("-+");
    EXPECT_EQ(spin->Text(), "-199");
    Clear();
    Type("1.5,5");
    EXPECT_EQ(spin->Text(), "15,5");
}

TEST_F(SpinEditTest, PastedTextIsNotFilteredButKeptToFourCharacters) {
    Clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("12ab"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(spin->Text(), "12ab");
    EXPECT_EQ(spin->Value(), 0);
    Clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("12345"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(spin->Text(), "1234");
    // A single entry: the handler sees the text already shortened, never "12345".
    EXPECT_EQ(seen, Texts{"1234"});
}

// A paste keeps as much as the room left by the rest of the text allows, the
// caret after it; a paste that leaves the text as it was changes nothing.
TEST_F(SpinEditTest, PasteKeepsWhatFits) {
    struct Case {
        const char* text;
        int selectFrom;
        int selectLength;
        const char* pasted;
        const char* result;
        int caret;
    };
    // The room is four less the characters outside the selection, and never below zero. In "2000"
    // with the last two selected, two stay, so "123" gives "12" and the result is "2012". In
    // "10000" with one selected, four stay: the selection is deleted, nothing is inserted, and
    // "1000" remains with the caret at 1.
    const Case cases[] = {
        {"2000", 0, 4, "198765", "1987", 4},  {"2000", 2, 2, "123", "2012", 4},
        {"2000", 1, 0, "99", "2000", 1},      {"20", 1, 0, "5678", "2560", 3},
        {"10000", 5, 0, "5", "10000", 5},     {"10000", 1, 1, "56", "1000", 1},
        {"10000", 0, 5, "123456", "1234", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " + " + c.pasted);
        ClickInto(*spin);
        spin->SetText(c.text);
        // After SetText, as the positions count in the new text; a length of 0 just places the
        // caret.
        Line()->setSelection(c.selectFrom, c.selectLength);
        seen.clear();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(spin->Text(), c.result);
        EXPECT_EQ(Line()->cursorPosition(), c.caret);
        // Wrapping one side in std::string compares the characters, not the pointers.
        EXPECT_EQ(seen, c.result == std::string(c.text) ? Texts{} : Texts{c.result});
    }
}

TEST_F(SpinEditTest, ArrowKeysStepByOneBeyondTheTypingLimit) {
    ClickInto(*spin);
    Key(Qt::Key_Up);
    EXPECT_EQ(spin->Text(), "2001");
    Key(Qt::Key_Down);
    // Shift does not turn the arrow into a selection key or a larger step: 2000 goes to 1999.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(seen, (Texts{"2001", "2000", "1999"}));

    spin->SetValue(9999);
    Key(Qt::Key_Up);
    EXPECT_EQ(spin->Text(), "10000");
    // A longer text may be shortened by the user, never lengthened.
    Key(Qt::Key_End);
    Type("1");
    EXPECT_EQ(spin->Text(), "10000");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(spin->Text(), "1000");

    // From an empty or unconvertible text a step starts from 0.
    Clear();
    Key(Qt::Key_Up);
    EXPECT_EQ(spin->Text(), "1");
    Clear();
    Type("-");
    // The lone minus counts as 0, so the steps give -1 and then -2; typing it was itself a change
    // and comes first in the log.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(seen, (Texts{"-", "-1", "-2"}));
}

TEST_F(SpinEditTest, StepButtonsStepOnceAndRepeatWhileHeld) {
    QTest::mouseClick(Window(), Qt::LeftButton, {}, StepPoint(true));
    EXPECT_EQ(spin->Text(), "2001");
    // The buttons hand the focus to their field.
    EXPECT_TRUE(spin->Focused());
    QTest::mouseClick(Window(), Qt::LeftButton, {}, StepPoint(false));
    EXPECT_EQ(spin->Text(), "2000");

    // Nothing happens until 400 ms, when the first repeat gives 1999. Another 200 ms bring two
    // more at 100 ms each, 1997, and the release over the same half adds the usual click, 1996.
    QTest::mousePress(Window(), Qt::LeftButton, {}, StepPoint(false));
    TimerSource::Advance(399);
    EXPECT_EQ(spin->Text(), "2000");
    TimerSource::Advance(1);
    EXPECT_EQ(spin->Text(), "1999");
    TimerSource::Advance(200);
    EXPECT_EQ(spin->Text(), "1997");
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, StepPoint(false));
    EXPECT_EQ(spin->Text(), "1996");
    TimerSource::Advance(1000);
    EXPECT_EQ(spin->Text(), "1996");
}

TEST_F(SpinEditTest, KeyboardEntrySelectsAllAndAClickDoesNot) {
    Key(Qt::Key_Tab);
    ASSERT_TRUE(spin->Focused());
    EXPECT_EQ(Line()->selectedText().toStdString(), "2000");
    // The focus has to leave first, or the click would not count as entering the field and the
    // selection made by Tab could linger.
    other->SetFocus();
    ClickInto(*spin);
    ASSERT_TRUE(spin->Focused());
    EXPECT_FALSE(Line()->hasSelectedText());
}

TEST_F(SpinEditTest, LeavingTheFieldNeverRewritesIt) {
    // "007" has the value 7 but must not become "7", nor an empty text or a lone sign become "0".
    for (const char* text : {"", "-", "+", "007"}) {
        Clear();
        Type(text);
        Key(Qt::Key_Tab);
        EXPECT_FALSE(spin->Focused());
        EXPECT_EQ(spin->Text(), text);
        // One change per typed character and none for leaving; for the empty text that means no
        // entry at all.
        EXPECT_EQ(seen.size(), std::string(text).size());
    }
}

}  // namespace
