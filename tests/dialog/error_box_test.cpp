// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <string>

#include "controls/application.h"
#include "drive/error_boxes.h"
#include "runtime/exceptions.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/dialog_state.h"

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

// What the message box of the toolkit puts on the clipboard for Ctrl+C, for
// a box of this caption and text.
QString ToolkitCopy(const QString& caption, const QString& text) {
    QMessageBox plain(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    plain.setTextFormat(Qt::PlainText);
    QTest::keyClick(&plain, Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
}

// Ctrl+C pressed on the box, where the box's keyboard focus is.
QString CopyFrom(QMessageBox& box) {
    QWidget* focus = box.focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &box, Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
}

QLabel* TextOf(QMessageBox& box) {
    return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

class LongMessage : public ErrorBox {
protected:
    // Pastes text into the minutes field and steps it, as a user would.
    std::vector<SeenErrorBox> PasteAndStep(const QString& text,
                                           const std::function<void(QMessageBox&)>& inspect) {
        form->Edit2->SetFocus();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(form->Edit2->Widget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form->Edit2->Widget(), Qt::Key_V, Qt::ControlModifier);
        return CaptureErrorBoxes(
            [&] {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
                QApplication::processEvents();
            },
            inspect);
    }
};

// What a reader gets of the box: its name, its description and the name of
// the label that shows the text.
struct ReadBox {
    QString name;
    QString description;
    QString label;
};

ReadBox Read(QMessageBox& box) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(TextOf(box));
    if (iface == nullptr || label == nullptr) {
        return {};
    }
    return {iface->text(QAccessible::Name), iface->text(QAccessible::Description),
            label->text(QAccessible::Name)};
}

// A text the box can hold on the screen is shown whole, however long, and a
// reader gets it whole too.
TEST_F(LongMessage, ShowsATextThatFitsWhole) {
    CreateAndShow();
    const QString typed = QStringLiteral("klok ").repeated(50).left(249);
    const QString text = u'\'' + typed + QStringLiteral("' is not a valid integer value.");
    QString shown;
    ReadBox read;
    const auto boxes = PasteAndStep(typed, [&](QMessageBox& box) {
        shown = box.text().remove(QChar(0x200B));
        read = Read(box);
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(shown, text);
    EXPECT_EQ(read.name, QStringLiteral("error_box_test"));
    EXPECT_EQ(read.description, text);
    EXPECT_EQ(read.label, text);
}

// A pasted megabyte (what the field holds of it) is shortened, visibly, to a
// box that fills much of the screen and lies on it; a reader still gets all.
TEST_F(LongMessage, ShortensATooLongTextToTheScreenAndReadsItWhole) {
    CreateAndShow();
    QString text;
    QString shown;
    ReadBox read;
    QRect frame;
    QRect screen;
    const auto boxes =
        PasteAndStep(QStringLiteral("klok ").repeated(1 << 18), [&](QMessageBox& box) {
            text = u'\'' + QString::fromStdString(form->Edit2->Text()) +
                   QStringLiteral("' is not a valid integer value.");
            shown = box.text().remove(QChar(0x200B));
            read = Read(box);
            frame = box.frameGeometry();
            screen = box.screen()->availableGeometry();
        });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_GT(text.size(), 30'000);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\u2026' is not a valid integer value.")));
    EXPECT_TRUE(text.startsWith(shown.left(shown.indexOf(QChar(0x2026)))));
    EXPECT_LE(frame.width(), screen.width());
    EXPECT_LE(frame.height(), screen.height());
    EXPECT_GT(frame.height(), screen.height() / 2);
    EXPECT_EQ(read.description, text);
    EXPECT_EQ(read.label, text);
}

// However long the message, the box lies on the screen with its whole shown
// text and OK; it shows the program's words, and Ctrl+C copies everything.
TEST_F(LongMessage, FitsOnTheScreenAndCopiesTheWholeText) {
    CreateAndShow();
    const QString cases[] = {
        QString(10'000, u'9'),                           // one unbroken word
        QStringLiteral("12 ab ").repeated(2'000),        // many short words
        QStringLiteral("\u0e2a\u0e34").repeated(5'000),  // letters with their marks
    };
    for (const QString& typed : cases) {
        SCOPED_TRACE(typed.left(12).toStdString());
        const QString text = u'\'' + typed + QStringLiteral("' is not a valid integer value.");
        QString shown;
        QString copied;
        const auto boxes = PasteAndStep(typed, [&](QMessageBox& box) {
            const QRect screen = box.screen()->availableGeometry();
            // Where the box goes is the window manager's to say; it must fit.
            EXPECT_LE(box.frameGeometry().height(), screen.height());
            EXPECT_LE(box.frameGeometry().width(), screen.width());
            QAbstractButton* ok = box.button(QMessageBox::Ok);
            EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint()), ok->size())));
            QLabel* label = TextOf(box);
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
            EXPECT_LE(label->minimumSizeHint().width(), label->width());
            // Invisible places to break the line aside.
            shown = box.text().remove(QChar(0x200B));
            copied = CopyFrom(box);
        });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(shown.startsWith(u'\'' + typed.left(100)));
        EXPECT_TRUE(shown.endsWith(QStringLiteral("\u2026' is not a valid integer value.")));
        EXPECT_EQ(copied, ToolkitCopy(QStringLiteral("error_box_test"), text));
    }
}

// A message of the program's own, a megabyte long, is shortened as well.
TEST_F(LongMessage, AnyMessageIsShortened) {
    CreateAndShow();
    const std::string message(1 << 20, 'x');
    form->Button3->OnClick = [&](TObject*) { throw Exception(message); };
    QString shown;
    const auto boxes = CaptureErrorBoxes(
        [&] {
            QTest::mouseClick(form->Button3->Widget(), Qt::LeftButton);
            QApplication::processEvents();
        },
        [&](QMessageBox& box) {
            EXPECT_LE(box.frameGeometry().height(), box.screen()->availableGeometry().height());
            shown = box.text();
        });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(shown.endsWith(u'\u2026'));
    EXPECT_LT(shown.size(), 10'000);
}

// Typed text of any direction, with any direction marks, can't move the
// program's words: they stay left to right after the closing quote, in a
// line that reads left to right, and the copied message is what was typed.
TEST_F(LongMessage, TypedTextCannotTurnTheProgramsWordsAround) {
    CreateAndShow();
    const QString cases[] = {
        QStringLiteral("\u202e65"),                  // right-to-left override
        QStringLiteral("\u05e9\u05dc\u05d5\u05dd"),  // Hebrew
        QStringLiteral("\u0666\u0665"),              // Arabic-Indic digits
        QStringLiteral("\u2069\u202e12"),            // a closing isolate, then an override
        QStringLiteral("\u2067ab"),                  // an isolate left open
        QStringLiteral("\u202b\u202eab\u202c"),      // embedding and override
    };
    const QString words = QStringLiteral("' is not a valid integer value.");
    for (const QString& typed : cases) {
        SCOPED_TRACE(typed.toStdString());
        QString shown;
        QString copied;
        QFont font;
        const auto boxes = PasteAndStep(typed, [&](QMessageBox& box) {
            shown = box.text();
            font = TextOf(box)->font();
            copied = CopyFrom(box);
        });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(copied.contains(u'\'' + typed + words + u'\n')) << copied.toStdString();
        EXPECT_FALSE(shown.isRightToLeft());
        QTextLayout layout(shown, font);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(100'000);
        layout.endLayout();
        const qsizetype start = shown.lastIndexOf(words);
        ASSERT_GT(start, 0);
        EXPECT_LT(line.cursorToX(0), line.cursorToX(start));
        qsizetype i = start;
        while (i + 1 < shown.size() && line.cursorToX(i) < line.cursorToX(i + 1)) {
            ++i;
        }
        EXPECT_EQ(i + 1, shown.size())
            << "out of order after " << shown.mid(start, i - start + 1).toStdString();
    }
}

}  // namespace
