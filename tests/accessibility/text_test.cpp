// SPDX-License-Identifier: MIT
// Every text of the dialog answers every question a screen reader asks about
// it, at once: a question that does not return freezes the program.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTextLayout>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/support/dialog_fixture.h"

namespace {

using namespace std::chrono_literals;

// Ends the test program with a message when a question has not returned in
// time, instead of hanging until the suite's own timeout.
class Watchdog {
public:
    Watchdog()
        : thread_([this] {
              std::unique_lock lock(mutex_);
              while (!done_) {
                  const auto asked = asked_;
                  if (!wake_.wait_for(lock, 10s, [&] { return done_ || asked_ != asked; }) &&
                      busy_) {
                      std::fprintf(stderr, "no answer within 10 s: %s\n", question_.c_str());
                      std::_Exit(1);
                  }
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Asking(std::string question) {
        {
            std::lock_guard lock(mutex_);
            question_ = std::move(question);
            busy_ = true;
            ++asked_;
        }
        wake_.notify_all();
    }
    void Answered() {
        std::lock_guard lock(mutex_);
        busy_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string question_;
    long asked_ = 0;
    bool busy_ = false;
    bool done_ = false;
    std::thread thread_;
};

void CollectTexts(QAccessibleInterface* iface, std::vector<QAccessibleInterface*>& found) {
    if (iface->textInterface() != nullptr) {
        found.push_back(iface);
    }
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface* child = iface->child(i)) {
            CollectTexts(child, found);
        }
    }
}

struct Kind {
    QAccessible::TextBoundaryType boundary;
    const char* name;
};
constexpr Kind kKinds[] = {
    {QAccessible::CharBoundary, "char"},         {QAccessible::WordBoundary, "word"},
    {QAccessible::SentenceBoundary, "sentence"}, {QAccessible::ParagraphBoundary, "paragraph"},
    {QAccessible::LineBoundary, "line"},         {QAccessible::NoBoundary, "none"},
};

// Asks every question at every offset from 0 to the length, and checks that
// each answer is the text between the ends it gives, and that the stretch at
// an offset holds it, with the stretches before and after on either side.
void AskEverything(Watchdog& watchdog, QAccessibleInterface* iface, const std::string& where) {
    QAccessibleTextInterface* text = iface->textInterface();
    const int count = text->characterCount();
    const QString whole = text->text(0, count);
    ASSERT_EQ(whole.size(), count) << where;
    for (const Kind& kind : kKinds) {
        for (int offset = 0; offset <= count; ++offset) {
            const std::string question = where + " " + kind.name + " at " + std::to_string(offset);
            int start = 0;
            int end = 0;
            watchdog.Asking(question);
            const QString at = text->textAtOffset(offset, kind.boundary, &start, &end);
            watchdog.Answered();
            if (offset < count) {
                EXPECT_LE(start, offset) << question;
                EXPECT_GT(end, offset) << question;
            }
            if (!at.isEmpty()) {
                EXPECT_EQ(at, whole.mid(start, end - start)) << question;
            }
            const int atStart = start;
            const int atEnd = end;

            watchdog.Asking(question + " (before)");
            const QString before = text->textBeforeOffset(offset, kind.boundary, &start, &end);
            watchdog.Answered();
            if (!before.isEmpty()) {
                EXPECT_EQ(before, whole.mid(start, end - start)) << question;
                EXPECT_LE(end, atStart < 0 ? offset : atStart) << question;
            }
            watchdog.Asking(question + " (after)");
            const QString after = text->textAfterOffset(offset, kind.boundary, &start, &end);
            watchdog.Answered();
            if (!after.isEmpty()) {
                EXPECT_EQ(after, whole.mid(start, end - start)) << question;
                EXPECT_GE(start, atEnd) << question;
            }
        }
    }
}

class Texts : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        CreateAndShow();
    }
    std::vector<QAccessibleInterface*> AllTexts() const {
        std::vector<QAccessibleInterface*> found;
        CollectTexts(QAccessible::queryAccessibleInterface(form->Widget()->window()), found);
        return found;
    }
};

// The fields as the dialog fills them (the read-only ":" fields among them),
// then each with an empty text and with one of words and sentences.
TEST_F(Texts, EveryQuestionAtEveryOffsetIsAnsweredAtOnce) {
    Watchdog watchdog;
    const std::vector<QAccessibleInterface*> texts = AllTexts();
    // Hours, minutes, seconds, the two ":", the year and the three boxes' fields.
    ASSERT_GE(texts.size(), 9U);
    for (QAccessibleInterface* iface : texts) {
        const std::string name = iface->text(QAccessible::Name).toStdString();
        AskEverything(watchdog, iface, "'" + name + "' as filled");
        auto* edit = qobject_cast<QLineEdit*>(iface->object());
        if (edit == nullptr) {
            continue;
        }
        const QString kept = edit->text();
        const QSignalBlocker quiet(edit);
        for (const QString& sample :
             {QString(), QStringLiteral("Een zin. Nog een,  zin! 12:30 ")}) {
            edit->setText(sample);
            AskEverything(watchdog, iface, "'" + name + "' with '" + sample.toStdString() + "'");
        }
        edit->setText(kept);
    }
}

TEST_F(Texts, StretchesOfAFieldReadAsWords) {
    QLineEdit* edit = qobject_cast<QLineEdit*>(form->Edit1->Widget());
    ASSERT_NE(edit, nullptr);
    const QSignalBlocker quiet(edit);
    edit->setText(QStringLiteral("twaalf uur"));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(edit)->textInterface();
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(2, QAccessible::WordBoundary, &start, &end), "twaalf");
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 6);
    // At the end, where the caret stands after typing: the last word.
    EXPECT_EQ(text->textAtOffset(10, QAccessible::WordBoundary, &start, &end), "uur");
    EXPECT_EQ(text->textAtOffset(10, QAccessible::CharBoundary, &start, &end), "");
    EXPECT_EQ(text->textBeforeOffset(10, QAccessible::CharBoundary, &start, &end), "r");
    EXPECT_EQ(text->textAfterOffset(2, QAccessible::WordBoundary, &start, &end), " ");
    EXPECT_EQ(text->textAtOffset(4, QAccessible::LineBoundary, &start, &end), "twaalf uur");
    EXPECT_EQ(text->textAfterOffset(4, QAccessible::LineBoundary, &start, &end), "");
    EXPECT_EQ(start, -1);
    EXPECT_EQ(text->textAtOffset(11, QAccessible::WordBoundary, &start, &end), "");
    EXPECT_EQ(text->textAtOffset(-1, QAccessible::CharBoundary, &start, &end), "");
}

// A NUL cannot cross the accessibility bus, so a field that holds one reads it
// as another character: the text a reader gets is as long as the count says.
TEST_F(Texts, PastedNulKeepsCountAndTextTheSameLength) {
    QApplication::clipboard()->setText(QString::fromUtf16(u"12\0ab", 5));
    for (TEdit* field : {form->Edit1, form->Edit2}) {
        field->SetFocus();
        QLineEdit* edit = qobject_cast<QLineEdit*>(field->Widget());
        edit->selectAll();
        PressKey(edit, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(edit->text().contains(QChar(u'\0'))) << edit->text().toStdString();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
        const int count = iface->textInterface()->characterCount();
        EXPECT_EQ(count, edit->text().size());
        const QString read = iface->textInterface()->text(0, count);
        EXPECT_EQ(read.size(), count);
        EXPECT_FALSE(read.contains(QChar(u'\0')));
        EXPECT_EQ(iface->text(QAccessible::Value), read);
    }
}

// Offsets and lengths from a client anywhere in int's range stand for the
// nearest place in the text; none reaches past it or wraps around.
TEST_F(Texts, EdgeOffsetsStandForTheNearestPlaceInTheText) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    auto* edit = qobject_cast<QLineEdit*>(form->Edit2->Widget());
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
    QAccessibleTextInterface* text = iface->textInterface();
    const QSignalBlocker quiet(edit);
    edit->setText(QStringLiteral("34"));
    const std::vector<std::tuple<int, int, QString>> reads = {{kMin, 1, "3"},   {0, kMax, "34"},
                                                              {kMax, kMin, ""}, {kMin, kMin, ""},
                                                              {1, kMax, "4"},   {-1, -1, ""}};
    for (const auto& [start, end, expected] : reads) {
        EXPECT_EQ(text->text(start, end), expected) << start << ", " << end;
    }
    const std::vector<std::tuple<int, int, int, int>> selections = {
        {kMin, 1, 0, 1}, {0, kMax, 0, 2}, {kMax, kMax, -1, -1}, {1, kMin, 0, 1}};
    for (const auto& [start, end, from, to] : selections) {
        text->setSelection(0, start, end);
        int selectedFrom = -1;
        int selectedTo = -1;
        if (edit->hasSelectedText()) {
            selectedFrom = edit->selectionStart();
            selectedTo = edit->selectionEnd();
        }
        EXPECT_EQ(selectedFrom, from) << start << ", " << end;
        EXPECT_EQ(selectedTo, to) << start << ", " << end;
    }
    text->setCursorPosition(kMin);
    EXPECT_EQ(edit->cursorPosition(), 0);
    text->setCursorPosition(kMax);
    EXPECT_EQ(edit->cursorPosition(), 2);
    EXPECT_TRUE(text->characterRect(kMax).isEmpty());
    EXPECT_TRUE(text->characterRect(kMin).isEmpty());
    EXPECT_FALSE(text->characterRect(1).isEmpty());

    QAccessibleEditableTextInterface* editable = iface->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    const std::vector<std::tuple<int, int, QString, QString>> edits = {{kMin, 1, "", "4"},
                                                                       {kMax, kMax, "5", "45"},
                                                                       {kMin, kMin, "1", "145"},
                                                                       {2, kMax, "", "14"},
                                                                       {kMax, kMin, "", "14"}};
    for (const auto& [start, end, inserted, after] : edits) {
        editable->replaceText(start, end, inserted);
        QApplication::processEvents();
        EXPECT_EQ(edit->text(), after) << start << ", " << end;
    }
    editable->deleteText(kMin, kMax);
    editable->insertText(kMin, QStringLiteral("12"));
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), "12");
}

// A reader measures every character of a field in turn, as the extents of the
// whole text: for a field at its longest, 32,767 characters, that ends long
// before the watchdog's time (it took 26 s when each measure laid out the text
// before it), and the characters stand side by side.
TEST_F(Texts, EveryCharacterOfTheLongestFieldIsMeasuredInTurn) {
    auto* edit = qobject_cast<QLineEdit*>(form->Edit1->Widget());
    const QSignalBlocker quiet(edit);
    edit->setText(QString(edit->maxLength(), QChar(u'8')));
    ASSERT_EQ(edit->text().size(), 32767);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(edit)->textInterface();
    Watchdog watchdog;
    watchdog.Asking("the extents of every character of a 32,767-character field");
    QRect previous = text->characterRect(0);
    QRect all = previous;
    bool sideBySide = previous.width() > 0;
    for (int offset = 1; offset < text->characterCount(); ++offset) {
        const QRect rect = text->characterRect(offset);
        sideBySide = sideBySide && rect.width() > 0 && rect.left() >= previous.left() &&
                     rect.left() <= previous.right() + 1 && rect.top() == previous.top();
        all |= rect;
        previous = rect;
    }
    watchdog.Answered();
    EXPECT_TRUE(sideBySide);
    EXPECT_GT(all.width(), 32767);
}

// Each character's extents start where the field's one line of text puts it,
// across kerned pairs, ligatures and marks, however long the text.
TEST_F(Texts, ExtentsFollowTheTextAsItsOneLineIsShaped) {
    auto* edit = qobject_cast<QLineEdit*>(form->Edit1->Widget());
    const QSignalBlocker quiet(edit);
    edit->setText(QStringLiteral("AVAWa To fi ffi 12:34 Yo\u0301y ").repeated(40));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(edit)->textInterface();
    QTextLayout line(edit->text(), edit->font());
    line.beginLayout();
    line.createLine();
    line.endLayout();
    const int start = text->characterRect(0).left();
    std::vector<int> misplaced;
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        const int left =
            start + qRound(line.lineAt(0).cursorToX(offset)) - qRound(line.lineAt(0).cursorToX(0));
        if (text->characterRect(offset).left() != left) {
            misplaced.push_back(offset);
        }
    }
    EXPECT_EQ(misplaced, std::vector<int>{});
}

}  // namespace
