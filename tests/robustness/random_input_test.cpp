// SPDX-License-Identifier: MIT
// Seeded random input on the real dialog: key presses, clicks, double clicks,
// drags, held spin buttons, context menus and page switches over every control
// of the three pages, delivered through the window as the window system would
// deliver them. Error boxes are closed as they appear. After every step the
// dialog's invariants must hold; a step that ends the program must be one that
// may end it ("OK", "Annuleren", the close button), and a fresh dialog then
// takes the rest of the sequence.
//
// The normal run is short; the long run (a million steps) is built in
// sanitizer builds as random_input_long_test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <deque>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "controls/application.h"
#include "controls/repeat_timer.h"
#include "runtime/date_time.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/error_boxes.h"

#ifndef RANDOM_INPUT_STEPS
#define RANDOM_INPUT_STEPS 1000
#endif
#ifndef RANDOM_INPUT_SEEDS
#define RANDOM_INPUT_SEEDS 4
#endif

namespace {

constexpr long kStepsPerSeed = RANDOM_INPUT_STEPS;
constexpr unsigned kSeeds = RANDOM_INPUT_SEEDS;
// Ending actions are drawn rarely, so that sequences get deep into the dialog.
constexpr int kEndingOdds = 8;
constexpr size_t kHistory = 40;

// What the whole run reached; it must have reached all of it, or the random
// input did not get where it should.
struct Coverage {
    std::set<int> pages;
    long conversionErrors = 0;
    long dateErrors = 0;
    long endings = 0;
    long counterSteps = 0;
    long calendarMoves = 0;
    long menus = 0;
};

class RandomInput : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        TimerSource::SetManual(true);
    }
    void TearDown() override {
        TimerSource::SetManual(false);
        DialogFixture::TearDown();
    }

    void RunSeed(unsigned seed, long steps);

    Coverage coverage_;

private:
    void StartDialog();
    void EndDialog();
    // Runs one step; returns whether it was one that may end the program.
    bool Step();
    std::string CheckInvariants() const;

    // Input helpers; every position is in the coordinates of a widget.
    QWindow* Window() const { return form->Widget()->windowHandle(); }
    QPoint InWindow(QWidget* widget, QPoint at) const { return widget->mapTo(form->Widget(), at); }
    QPoint RandomPointIn(QWidget* widget);
    QWidget* RandomVisibleWidget();
    bool IsEnding(QWidget* widget) const;
    QWidget* WidgetAt(QPoint inWindow) const;
    bool Chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(random_) == 1; }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    bool PressKey();
    bool ClickSomewhere();
    void Drag();
    void HoldSpinButton();
    void SwitchPage();
    void Note(const std::string& text);

    std::mt19937 random_;
    std::deque<std::string> history_;
    TClockState activated_{};
    int calendarStamp_ = 0;
};

// Dates that reach the rules' edges, and any other date.
TDateTime ClockFor(std::mt19937& random) {
    static const int kEdges[][3] = {{2024, 2, 29}, {2025, 1, 1},   {2024, 12, 31}, {2000, 3, 2},
                                    {2024, 1, 31}, {9999, 12, 31}, {1, 1, 1},      {2023, 5, 30}};
    std::uniform_int_distribution<int> any(0, 1 << 30);
    const int choice = any(random) % 12;
    int year = 1 + any(random) % 9999;
    int month = 1 + any(random) % 12;
    int day = 1 + any(random) % DaysInMonth(year, month);
    if (choice < 8) {
        year = kEdges[choice][0];
        month = kEdges[choice][1];
        day = kEdges[choice][2];
    }
    if (any(random) % 3 == 0) {
        // At the counters' bounds.
        const bool late = any(random) % 2 == 0;
        return EncodeDate(year, month, day) +
               (late ? EncodeTime(23, 59, 59, 999) : EncodeTime(0, 0, 0, 0));
    }
    return EncodeDate(year, month, day) +
           EncodeTime(any(random) % 24, any(random) % 60, any(random) % 60, any(random) % 1000);
}

void RandomInput::StartDialog() {
    ClockState = TClockState{};
    UseClock(ClockFor(random_));
    activations_ = 0;
    CreateAndShow();
    activated_ = ClockState;
    calendarStamp_ =
        form->Calendar1->Year() * 400 + form->Calendar1->Month() * 32 + form->Calendar1->Day();
}

void RandomInput::EndDialog() {
    QCoreApplication::processEvents();
    Application->DestroyForms();
    form = nullptr;
    Form1 = nullptr;
}

void RandomInput::Note(const std::string& text) {
    history_.push_back(text);
    if (history_.size() > kHistory) {
        history_.pop_front();
    }
}

QPoint RandomInput::RandomPointIn(QWidget* widget) {
    return {Pick(std::max(1, widget->width())), Pick(std::max(1, widget->height()))};
}

// Half of the time a control with behaviour, else any widget the user can
// see, the parts of composite controls included.
QWidget* RandomInput::RandomVisibleWidget() {
    std::vector<QWidget*> visible;
    if (Chance(2)) {
        for (TControl* control : std::initializer_list<TControl*>{
                 form->Edit1, form->Edit2, form->Edit3, form->SpinButton1, form->SpinEdit1,
                 form->ComboBox1, form->Calendar1, form->CheckBox1, form->ComboBox2, form->Button4,
                 form->CheckBox2, form->ComboBox3}) {
            if (control->Widget()->isVisible()) {
                visible.push_back(control->Widget());
            }
        }
    }
    if (visible.empty()) {
        for (QWidget* widget : form->Widget()->findChildren<QWidget*>()) {
            if (widget->isVisible() && widget->window() == form->Widget()) {
                visible.push_back(widget);
            }
        }
    }
    return visible[static_cast<size_t>(Pick(static_cast<int>(visible.size())))];
}

bool RandomInput::IsEnding(QWidget* widget) const {
    return widget == form->Button1->Widget() || widget == form->Button2->Widget();
}

// The widget that a press at a point of the window reaches.
QWidget* RandomInput::WidgetAt(QPoint inWindow) const {
    QWidget* child = form->Widget()->childAt(inWindow);
    return child != nullptr ? child : form->Widget();
}

bool RandomInput::PressKey() {
    static const Qt::Key kKeys[] = {
        Qt::Key_Up,       Qt::Key_Down,  Qt::Key_Left,    Qt::Key_Right,     Qt::Key_Up,
        Qt::Key_Down,     Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Backspace, Qt::Key_Delete,
        Qt::Key_Return,   Qt::Key_Enter, Qt::Key_Escape,  Qt::Key_Space,     Qt::Key_PageUp,
        Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End,     Qt::Key_F4};
    static const char kCharacters[] =
        "0123456789012345678901234567890123456789-+$xX ."
        "abcdefghijklmnopqrstuvwxyzMAJSOND";
    static const Qt::KeyboardModifiers kModifiers[] = {
        Qt::NoModifier, Qt::NoModifier,    Qt::NoModifier,      Qt::NoModifier,
        Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
    const Qt::KeyboardModifiers modifiers = kModifiers[Pick(8)];
    const bool typed = Chance(2);
    const char character = kCharacters[Pick(static_cast<int>(sizeof kCharacters) - 1)];
    Qt::Key key = kKeys[Pick(static_cast<int>(std::size(kKeys)))];
    // Space and Enter on a focused "OK" or "Annuleren" end the program.
    const bool pressesButton =
        typed ? character == ' '
              : key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    // Keys go to the open drop-down list, or else to the window's focus widget.
    QWidget* focus =
        QApplication::activePopupWidget() != nullptr ? nullptr : form->Widget()->focusWidget();
    bool mayEnd = false;
    if (pressesButton && focus != nullptr && IsEnding(focus)) {
        mayEnd = Chance(kEndingOdds);
    }
    std::ostringstream note;
    if (pressesButton && !mayEnd && focus != nullptr && IsEnding(focus)) {
        note << "key Tab instead";
        QTest::keyClick(Window(), Qt::Key_Tab);
    } else if (typed) {
        note << "key '" << character << "' mod " << modifiers.toInt();
        QTest::keyClick(Window(), character, modifiers);
    } else {
        note << "key " << std::hex << key << std::dec << " mod " << modifiers.toInt();
        QTest::keyClick(Window(), key, modifiers);
    }
    Note(note.str());
    return mayEnd;
}

// A left, right or double click on anything visible, or in an open drop-down list.
bool RandomInput::ClickSomewhere() {
    if (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr && Chance(2)) {
        const QPoint at = RandomPointIn(popup);
        Note("click in popup at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        return false;
    }
    QWidget* target = RandomVisibleWidget();
    QPoint at = InWindow(target, RandomPointIn(target));
    if (IsEnding(WidgetAt(at)) && !Chance(kEndingOdds)) {
        target = form->Button3->Widget();
        at = InWindow(target, RandomPointIn(target));
    }
    const int kind = Pick(6);
    Note("click kind " + std::to_string(kind) + " on " + target->metaObject()->className() +
         " at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
    if (kind == 0) {
        QTest::mouseClick(Window(), Qt::RightButton, Qt::NoModifier, at);
    } else if (kind == 1) {
        QTest::mouseDClick(Window(), Qt::LeftButton, Qt::NoModifier, at);
    } else {
        QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, at);
    }
    return IsEnding(WidgetAt(at)) && kind != 0;
}

// Press on a visible widget, move anywhere (outside the window too), release.
void RandomInput::Drag() {
    QWidget* from = RandomVisibleWidget();
    QPoint start = InWindow(from, RandomPointIn(from));
    if (IsEnding(WidgetAt(start))) {
        from = form->Button3->Widget();
        start = InWindow(from, RandomPointIn(from));
    }
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, start);
    QPoint at = start;
    const int moves = 1 + Pick(4);
    for (int i = 0; i < moves; ++i) {
        at = QPoint(Pick(form->Widget()->width() + 40) - 20,
                    Pick(form->Widget()->height() + 40) - 20);
        QTest::mouseMove(Window(), at);
    }
    // Releasing over an ending button does not press it: the press was elsewhere.
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, at);
    Note(std::string("drag from ") + from->metaObject()->className() + " " +
         std::to_string(start.x()) + "," + std::to_string(start.y()) + " to " +
         std::to_string(at.x()) + "," + std::to_string(at.y()));
}

// Holds a half of the time fields' spin button or the year field's step button
// long enough for repeats, sometimes sliding off and back on.
void RandomInput::HoldSpinButton() {
    TSpinButton* spin = Chance(2) ? form->SpinButton1 : form->SpinEdit1->Button();
    QWidget* widget = spin->Widget();
    if (!widget->isVisible()) {
        return;
    }
    // The time fields' spin button acts on the focused field: mostly one is.
    if (spin == form->SpinButton1 && !Chance(4)) {
        TEdit* fields[] = {form->Edit1, form->Edit2, form->Edit3};
        QWidget* field = fields[Pick(3)]->Widget();
        QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier,
                          InWindow(field, RandomPointIn(field)));
    }
    const bool up = Chance(2);
    const QPoint on = InWindow(widget, {widget->width() / 2, up ? 2 : widget->height() - 3});
    const int held = Pick(Chance(4) ? 7000 : 1500);
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, on);
    TimerSource::Advance(held / 2);
    if (Chance(3)) {
        QTest::mouseMove(Window(), on + QPoint(0, up ? 40 : -40));
        TimerSource::Advance(held / 4);
        QTest::mouseMove(Window(), on);
    }
    TimerSource::Advance(held / 2);
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, on);
    Note(std::string("hold ") + (spin == form->SpinButton1 ? "SpinButton1" : "SpinEdit1 button") +
         (up ? " up " : " down ") + std::to_string(held) + " ms");
}

void RandomInput::SwitchPage() {
    auto* tabs = static_cast<QTabBar*>(form->PageControl1->FocusWidget());
    const int page = Pick(tabs->count());
    const QPoint at = InWindow(tabs, tabs->tabRect(page).center());
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, at);
    Note("page " + std::to_string(page));
}

bool RandomInput::Step() {
    // A context menu runs a loop of its own; the user leaves it with Escape.
    QTimer menuCloser;
    menuCloser.setInterval(0);
    QObject::connect(&menuCloser, &QTimer::timeout, [this] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ++coverage_.menus;
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    menuCloser.start();
    bool mayEnd = false;
    const int choice = Pick(100);
    if (choice < 50) {
        mayEnd = PressKey();
    } else if (choice < 80) {
        mayEnd = ClickSomewhere();
    } else if (choice < 88) {
        Drag();
    } else if (choice < 94) {
        HoldSpinButton();
    } else if (choice < 99) {
        SwitchPage();
    } else if (Chance(kEndingOdds)) {
        Note("close");
        form->Widget()->close();
        mayEnd = true;
    }
    QCoreApplication::processEvents();
    // A window manager gives the focus back to the dialog when a box closes.
    if (QApplication::activeWindow() == nullptr && QApplication::activeModalWidget() == nullptr) {
        QApplication::setActiveWindow(form->Widget());
    }
    return mayEnd;
}

std::string RandomInput::CheckInvariants() const {
    const TClockState& c = ClockState;
    std::ostringstream failure;
    if (activations_ != 1) {
        failure << "the dialog was filled " << activations_ << " times; ";
    }
    if (c.HourCount < 0 || c.HourCount > 23 || c.MinCount < 0 || c.MinCount > 59 ||
        c.SecCount < 0 || c.SecCount > 59) {
        failure << "counters " << c.HourCount << ":" << c.MinCount << ":" << c.SecCount << "; ";
    }
    const TCalendar& calendar = *form->Calendar1;
    try {
        EncodeDate(calendar.Year(), calendar.Month(), calendar.Day());
    } catch (const std::exception&) {
        failure << "calendar on " << calendar.Year() << "-" << calendar.Month() << "-"
                << calendar.Day() << "; ";
    }
    if (calendar.DayAt(calendar.SelectedRow(), calendar.SelectedColumn()) != calendar.Day()) {
        failure << "the selected cell does not hold day " << calendar.Day() << "; ";
    }
    if (c.Year != activated_.Year || c.Month != activated_.Month || c.Day != activated_.Day ||
        c.LastSyncYear != activated_.LastSyncYear || c.LastSyncMonth != activated_.LastSyncMonth ||
        c.LastSyncDay != activated_.LastSyncDay || c.NowStamp != activated_.NowStamp) {
        failure << "the activation's clock state changed; ";
    }
    if (form->Edit4->Text() != ":" || form->Edit5->Text() != ":") {
        failure << "a read-only separator changed; ";
    }
    const bool on = form->CheckBox1->Checked();
    if (form->Button4->Enabled() != on ||
        form->Label4->Font().Color() != (on ? clWindowText : clGrayText)) {
        failure << "the Internet-time page does not follow its check box; ";
    }
    return failure.str();
}

// The offscreen platform's remarks on what it cannot do, and the test
// library's on positions outside the window, are expected here by the
// thousand; everything else is shown.
QtMessageHandler g_messageHandler = nullptr;

void QuietOffscreenRemarks(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support")) ||
        message.contains(QStringLiteral("occurs outside target window"))) {
        return;
    }
    if (g_messageHandler != nullptr) {
        g_messageHandler(type, context, message);
    }
}

bool KnownErrorText(const std::string& text) {
    const std::string integer = " is not a valid integer value.";
    const bool conversion =
        text.size() >= integer.size() + 2 && text.front() == '\'' &&
        text.compare(text.size() - integer.size(), integer.size(), integer) == 0;
    return conversion || text == "Invalid argument to date encode.";
}

void RandomInput::RunSeed(unsigned seed, long steps) {
    random_.seed(seed);
    history_.clear();
    StartDialog();
    for (long step = 0; step < steps; ++step) {
        bool mayEnd = false;
        const std::vector<SeenErrorBox> boxes = CaptureErrorBoxes([&] { mayEnd = Step(); });
        std::string failure;
        for (const SeenErrorBox& box : boxes) {
            if (!KnownErrorText(box.text) || !box.errorIcon || box.buttonCount != 1) {
                failure += "unexpected error box \"" + box.text + "\"; ";
            }
            ++(box.text[0] == '\'' ? coverage_.conversionErrors : coverage_.dateErrors);
        }
        if (Application->Terminated() && !mayEnd) {
            failure += "the program ended on an input that cannot end it; ";
        }
        if (!Application->Terminated()) {
            failure += CheckInvariants();
        }
        if (!failure.empty()) {
            std::string trail;
            for (const std::string& line : history_) {
                trail += "\n  " + line;
            }
            FAIL() << "seed " << seed << ", step " << step << ": " << failure
                   << "\nlast steps:" << trail;
        }
        coverage_.pages.insert(form->PageControl1->ActivePage()->PageIndex());
        const TClockState& c = ClockState;
        coverage_.counterSteps += c.HourCount != activated_.HourCount ||
                                  c.MinCount != activated_.MinCount ||
                                  c.SecCount != activated_.SecCount;
        const int stamp =
            form->Calendar1->Year() * 400 + form->Calendar1->Month() * 32 + form->Calendar1->Day();
        coverage_.calendarMoves += stamp != calendarStamp_;
        calendarStamp_ = stamp;
        if (Application->Terminated()) {
            ++coverage_.endings;
            EndDialog();
            StartDialog();
        }
    }
    EndDialog();
}

TEST_F(RandomInput, KeepsEveryInvariantUnderSeededInput) {
    g_messageHandler = qInstallMessageHandler(QuietOffscreenRemarks);
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        RunSeed(seed, kStepsPerSeed);
        if (HasFatalFailure()) {
            qInstallMessageHandler(g_messageHandler);
            return;
        }
    }
    qInstallMessageHandler(g_messageHandler);
    // Random input that never reached these would prove nothing.
    EXPECT_EQ(coverage_.pages.size(), 3u);
    EXPECT_GT(coverage_.conversionErrors, 0);
    EXPECT_GT(coverage_.dateErrors, 0);
    EXPECT_GT(coverage_.endings, 0);
    EXPECT_GT(coverage_.counterSteps, 0);
    EXPECT_GT(coverage_.calendarMoves, 0);
    EXPECT_GT(coverage_.menus, 0);
    std::printf(
        "%u seeds x %ld steps: %zu pages, %ld integer errors, %ld date errors, "
        "%ld endings, %ld steps with stepped counters, %ld calendar moves, %ld menus\n",
        kSeeds, kStepsPerSeed, coverage_.pages.size(), coverage_.conversionErrors,
        coverage_.dateErrors, coverage_.endings, coverage_.counterSteps, coverage_.calendarMoves,
        coverage_.menus);
}

}  // namespace
