// SPDX-License-Identifier: MIT
#include "drive/random_input.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <vector>

#include "controls/application.h"
#include "controls/base/repeat_timer.h"
#include "dialog/clock_state.h"
#include "dialog/form1.h"
#include "runtime/date_time.h"

namespace {

// Feeds the dialog keys, pastes, clicks, drags, held buttons, page changes and closes, drawn from
// one generator that Seed restarts. StartDialog fixes the clock and shows the form, Step then
// sends one input at a time, and EndDialog destroys the form. Step picks the kind of input by its
// share in the mix and returns whether it may have ended the program; a press that would reach an
// ending button goes elsewhere unless MayEnd allows it. The latest inputs are kept as notes, which
// Trail joins into one text.
constexpr size_t kHistory = 40;

}  // namespace

// The notes go with the old seed, so that Trail tells of one run only.
void RandomInputDriver::Seed(unsigned seed) {
    random_.seed(seed);
    history_.clear();
}

// Dates that reach the rules' edges, and any other date.
TDateTime RandomInputDriver::RandomClock() {
    // On 2025-1-1 FormActivate goes back to 28-12-2024, and on 2024-12-31 it goes on to 8-1-2025.
    // The dates 9999-12-31 and 1-1-1 take the year to 10000 and to 0.
    static const int kEdges[][3] = {{2024, 2, 29}, {2025, 1, 1},   {2024, 12, 31}, {2000, 3, 2},
                                    {2024, 1, 31}, {9999, 12, 31}, {1, 1, 1},      {2023, 5, 30}};
    std::uniform_int_distribution<int> any(0, 1 << 30);
    const int choice = any(random_) % 12;
    // Drawn even when an edge date then replaces it, so the choice does not change how many values
    // are asked for.
    int year = 1 + any(random_) % 9999;
    int month = 1 + any(random_) % 12;
    // Kept within the month's length, so that EncodeDate gets a date that exists.
    int day = 1 + any(random_) % DaysInMonth(year, month);
    // Choices 0 to 7 index the table; 8 to 11, a third of the cases, keep the random date.
    if (choice < 8) {
        year = kEdges[choice][0];
        month = kEdges[choice][1];
        day = kEdges[choice][2];
    }
    if (any(random_) % 3 == 0) {
        // At the counters' bounds.
        const bool late = any(random_) % 2 == 0;
        // From 23:59:59 one step up takes any of the counters to 0; from midnight one step down
        // takes the hours to 23 and the minutes and seconds to 59.
        return EncodeDate(year, month, day) +
               (late ? EncodeTime(23, 59, 59, 999) : EncodeTime(0, 0, 0, 0));
    }
    return EncodeDate(year, month, day) +
           EncodeTime(any(random_) % 24, any(random_) % 60, any(random_) % 60, any(random_) % 1000);
}

bool RandomInputDriver::StartDialog() {
    // The clock variables are global and outlast a form, so values from an earlier dialog are
    // wiped here.
    ClockState = TClockState{};
    const TDateTime now = RandomClock();
    // The time is captured by value: the clock stands still for the whole dialog.
    SetClock([now] { return now; });
    activations_ = 0;
    Application->CreateForm(Form1);
    // Copied before it is replaced, so that the wrapper calls the form's handler and not itself.
    // This comes before Show, so that the first activation is counted too. The wrapper keeps a
    // pointer to the driver, which therefore has to outlive the form.
    auto activate = Form1->OnActivate;
    Form1->OnActivate = [this, activate](TObject* sender) {
        ++activations_;
        activate(sender);
    };
    Form1->Show();
    QWidget* window = Form1->Widget();
    window->activateWindow();
    // After a wait that ran out the form stays created; EndDialog is what removes it.
    if (!QTest::qWaitForWindowActive(window)) {
        return false;
    }
    QApplication::processEvents();
    return true;
}

// Events still queued are delivered while the form exists; after that it is destroyed and the
// global pointer cleared.
void RandomInputDriver::EndDialog() {
    QCoreApplication::processEvents();
    Application->DestroyForms();
    Form1 = nullptr;
}

void RandomInputDriver::Note(const std::string& text) {
    history_.push_back(text);
    if (history_.size() > kHistory) {
        history_.pop_front();
    }
}

std::string RandomInputDriver::Trail() const {
    std::string trail;
    for (const std::string& line : history_) {
        trail += "\n  " + line;
    }
    return trail;
}

// Input sent to the window instead of a widget lets Qt find the receiver itself, by position or
// focus, as with a real user.
QWindow* RandomInputDriver::Window() const {
    return Form1->Widget()->windowHandle();
}

// The widget has to be the form's own or lie inside it, as mapTo walks up the parents.
QPoint RandomInputDriver::InWindow(QWidget* widget, QPoint at) const {
    return widget->mapTo(Form1->Widget(), at);
}

QPoint RandomInputDriver::RandomPointIn(QWidget* widget) {
    // A widget of zero width or height still gives Pick one value to choose from, 0.
    return {Pick(std::max(1, widget->width())), Pick(std::max(1, widget->height()))};
}

// Half of the time a control with behaviour, else any widget the user can
// see, the parts of composite controls included.
QWidget* RandomInputDriver::RandomVisibleWidget() {
    std::vector<QWidget*> visible;
    if (Chance(2)) {
        for (TControl* control : std::initializer_list<TControl*>{
                 Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->SpinButton1, Form1->SpinEdit1,
                 Form1->ComboBox1, Form1->Calendar1, Form1->CheckBox1, Form1->ComboBox2,
                 Form1->Button4, Form1->CheckBox2, Form1->ComboBox3}) {
            if (control->Widget()->isVisible()) {
                visible.push_back(control->Widget());
            }
        }
    }
    // Also the way out when none of the listed controls can be seen.
    if (visible.empty()) {
        for (QWidget* widget : Form1->Widget()->findChildren<QWidget*>()) {
            // Widgets that are windows of their own, such as an open list, are left out: their
            // points cannot be mapped into the dialog.
            if (widget->isVisible() && widget->window() == Form1->Widget()) {
                visible.push_back(widget);
            }
        }
    }
    // Needs at least one visible widget in the dialog, since an empty list has no index to pick.
    return visible[static_cast<size_t>(Pick(static_cast<int>(visible.size())))];
}

bool RandomInputDriver::IsEnding(QWidget* widget) const {
    return widget == Form1->Button1->Widget() || widget == Form1->Button2->Widget();
}

// The widget that a press at a point of the window reaches.
QWidget* RandomInputDriver::WidgetAt(QPoint inWindow) const {
    // childAt gives null where only the form's own surface is hit.
    QWidget* child = Form1->Widget()->childAt(inWindow);
    return child != nullptr ? child : Form1->Widget();
}

bool RandomInputDriver::PressKey() {
    static const Qt::Key kKeys[] = {
        Qt::Key_Up,       Qt::Key_Down,  Qt::Key_Left,    Qt::Key_Right,     Qt::Key_Up,
        Qt::Key_Down,     Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Backspace, Qt::Key_Delete,
        Qt::Key_Return,   Qt::Key_Enter, Qt::Key_Escape,  Qt::Key_Space,     Qt::Key_PageUp,
        Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End,     Qt::Key_F4};
    // Half of the 80 characters are digits, so that many keys are valid input for the number
    // fields.
    static const char kCharacters[] =
        "0123456789012345678901234567890123456789-+$xX ."
        "abcdefghijklmnopqrstuvwxyzMAJSOND";
    static const Qt::KeyboardModifiers kModifiers[] = {
        Qt::NoModifier, Qt::NoModifier,    Qt::NoModifier,      Qt::NoModifier,
        Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
    const Qt::KeyboardModifiers modifiers = kModifiers[Pick(8)];
    const bool typed = Chance(2);
    // The size includes the closing NUL, which the 1 taken off keeps from being typed.
    const char character = kCharacters[Pick(static_cast<int>(sizeof kCharacters) - 1)];
    Qt::Key key = kKeys[Pick(static_cast<int>(std::size(kKeys)))];
    // Space and Enter on a focused "OK" or "Annuleren" end the program.
    const bool pressesButton =
        typed ? character == ' '
              : key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    // Keys go to the open drop-down list, or else to the window's focus widget.
    QWidget* focus =
        QApplication::activePopupWidget() != nullptr ? nullptr : Form1->Widget()->focusWidget();
    bool mayEnd = false;
    // MayEnd is asked only when this key would really press an ending button.
    if (pressesButton && focus != nullptr && IsEnding(focus)) {
        mayEnd = MayEnd();
    }
    std::ostringstream note;
    // Tab takes the focus off the ending button, so the step still sends a key and later ones are
    // not stuck there.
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

// Texts a user pastes by mistake: empty, letters, signs, other digits, a NUL,
// very long numbers.
void RandomInputDriver::Paste() {
    static const QString kTexts[] = {
        QString(),
        QStringLiteral("12"),
        QStringLiteral("-7"),
        QStringLiteral("abc"),
        QStringLiteral(" 3 "),
        QString::fromUtf8("\xd9\xa3\xd9\xa4"),
        QString::fromUtf8("\xf0\x9d\x9f\x99\xf0\x9d\x9f\x9a"),
        QString(QChar(u'1')) + QChar(u'\0') + QChar(u'2'),
        QString(300, u'9'),
        QStringLiteral("1e9"),
        QStringLiteral("0x1F"),
    };
    const int text = Pick(static_cast<int>(std::size(kTexts)));
    QApplication::clipboard()->setText(kTexts[text]);
    // Goes to whatever has the focus, which need not be a text field.
    QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
    // The number is the place in the table, since the texts include a NUL and 300 digits: 8 stands
    // for the nines.
    Note("paste text " + std::to_string(text));
}

// A left, right or double click on anything visible, or in an open drop-down list.
bool RandomInputDriver::ClickSomewhere() {
    if (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr && Chance(2)) {
        const QPoint at = RandomPointIn(popup);
        Note("click in popup at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
        // A popup is a window of its own, so the point stays in its coordinates and is not mapped
        // into the dialog.
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        return false;
    }
    QWidget* target = RandomVisibleWidget();
    QPoint at = InWindow(target, RandomPointIn(target));
    // Tests the widget under the point, not the target: a point drawn in a container can lie on a
    // button inside it.
    if (IsEnding(WidgetAt(at)) && !MayEnd()) {
        target = Form1->Button3->Widget();
        at = InWindow(target, RandomPointIn(target));
    }
    // 0 is a right click, 1 a double click and 2 to 5 a plain left click.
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
    // A right click presses no button, so it never counts as a possible end.
    return IsEnding(WidgetAt(at)) && kind != 0;
}

// Press on a visible widget, move anywhere (outside the window too), release.
void RandomInputDriver::Drag() {
    QWidget* from = RandomVisibleWidget();
    QPoint start = InWindow(from, RandomPointIn(from));
    // MayEnd is not asked here: Drag reports nothing back to Step, so its press must not start on
    // an ending button.
    if (IsEnding(WidgetAt(start))) {
        from = Form1->Button3->Widget();
        start = InWindow(from, RandomPointIn(from));
    }
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, start);
    QPoint at = start;
    const int moves = 1 + Pick(4);
    for (int i = 0; i < moves; ++i) {
        // Reaches 20 pixels beyond each edge: for a width of 300 the positions run from -20 to
        // 319.
        at = QPoint(Pick(Form1->Widget()->width() + 40) - 20,
                    Pick(Form1->Widget()->height() + 40) - 20);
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
void RandomInputDriver::HoldSpinButton() {
    TSpinButton* spin = Chance(2) ? Form1->SpinButton1 : Form1->SpinEdit1->Button();
    QWidget* widget = spin->Widget();
    // On a page that is not shown the step passes without input or note.
    if (!widget->isVisible()) {
        return;
    }
    // The time fields' spin button acts on the focused field: mostly one is.
    if (spin == Form1->SpinButton1 && !Chance(4)) {
        TEdit* fields[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3};
        QWidget* field = fields[Pick(3)]->Widget();
        QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier,
                          InWindow(field, RandomPointIn(field)));
    }
    const bool up = Chance(2);
    // Just inside the top edge for up and just inside the bottom edge for down, in the middle of
    // the width.
    const QPoint on = InWindow(widget, {widget->width() / 2, up ? 2 : widget->height() - 3});
    const int held = Pick(Chance(4) ? 7000 : 1500);
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, on);
    TimerSource::Advance(held / 2);
    if (Chance(3)) {
        // Moves towards the other half and past it, from y 2 to 42 for up, and later returns to
        // the same point.
        QTest::mouseMove(Window(), on + QPoint(0, up ? 40 : -40));
        TimerSource::Advance(held / 4);
        QTest::mouseMove(Window(), on);
    }
    TimerSource::Advance(held / 2);
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, on);
    Note(std::string("hold ") + (spin == Form1->SpinButton1 ? "SpinButton1" : "SpinEdit1 button") +
         (up ? " up " : " down ") + std::to_string(held) + " ms");
}

void RandomInputDriver::SwitchPage() {
    // The cast relies on the page control's focus widget being its tab bar.
    auto* tabs = static_cast<QTabBar*>(Form1->PageControl1->FocusWidget());
    const int page = Pick(tabs->count());
    const QPoint at = InWindow(tabs, tabs->tabRect(page).center());
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, at);
    Note("page " + std::to_string(page));
}

bool RandomInputDriver::Step() {
    // A context menu runs a loop of its own; the user leaves it with Escape.
    QTimer menuCloser;
    // With interval 0 the timer fires inside the menu's own loop, without which the click that
    // opened the menu would not return.
    menuCloser.setInterval(0);
    QObject::connect(&menuCloser, &QTimer::timeout, [this] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ++menus_;
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    menuCloser.start();
    // Each kind in turn takes its share of the hundred.
    int rest = Pick(100);
    // Takes a share off the rest and hits once that falls below zero, so the calls have to run in
    // order. With shares of 50 and 10, a draw of 55 leaves 5 after the keys and -5 after the
    // pastes, and a paste is made.
    const auto drawn = [&rest](int share) {
        rest -= share;
        return rest < 0;
    };
    bool mayEnd = false;
    if (drawn(mix_.keys)) {
        mayEnd = PressKey();
    } else if (drawn(mix_.pastes)) {
        Paste();
    } else if (drawn(mix_.clicks)) {
        mayEnd = ClickSomewhere();
    } else if (drawn(mix_.drags)) {
        Drag();
    } else if (drawn(mix_.holds)) {
        HoldSpinButton();
    } else if (drawn(mix_.pages)) {
        SwitchPage();
    } else if (drawn(mix_.closes) && MayEnd()) {
        // Where MayEnd refuses, or the shares do not fill the hundred, the step sends no input.
        Note("close");
        Form1->Widget()->close();
        mayEnd = true;
    }
    QCoreApplication::processEvents();
    // A window manager gives the focus back to the dialog when a box closes.
    if (QApplication::activeWindow() == nullptr && QApplication::activeModalWidget() == nullptr) {
        Form1->Widget()->activateWindow();
    }
    return mayEnd;
}

namespace {

// The handler that was in force before. Qt takes a plain function, which can carry no object,
// hence the global; it holds one handler, so only one QuietOffscreenRemarks may live at a time.
QtMessageHandler g_shownMessages = nullptr;

void DropOffscreenRemarks(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support")) ||
        message.contains(QStringLiteral("occurs outside target window"))) {
        return;
    }
    // Messages other than the two dropped kinds go on to the earlier handler unchanged.
    if (g_shownMessages != nullptr) {
        g_shownMessages(type, context, message);
    }
}

}  // namespace

QuietOffscreenRemarks::QuietOffscreenRemarks() {
    g_shownMessages = qInstallMessageHandler(DropOffscreenRemarks);
}

QuietOffscreenRemarks::~QuietOffscreenRemarks() {
    // Put back before the pointer is cleared, so that no message in between is lost.
    qInstallMessageHandler(g_shownMessages);
    g_shownMessages = nullptr;
}
