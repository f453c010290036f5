// SPDX-License-Identifier: MIT
// Memory under long random input: seeded keys, typed characters, clicks,
// double and right clicks (context menus), drags, held spin buttons, page
// switches and pastes of odd texts over every control, with error boxes closed
// as they appear. A walker inside reads the whole accessibility tree (each
// part, its texts, states, places, values and text boundaries) every few
// hundred steps and in every tenth error box. It runs on Qt's offscreen
// platform unless QT_QPA_PLATFORM says otherwise; bench/memory_soak.py runs it
// on X11 with the desktop's accessibility bridge and two walkers over AT-SPI.
//
// Prints the resident memory and the heap every report interval; at the end
// compares the resident memory with its value after the first minute, and
// fails when it grew by more than 2 MiB.
//
//   memory_soak [seconds] [seed] [report interval in seconds]
//   (defaults: 600 s, seed 1, a report every 30 s)
// With MEMORY_SOAK_NO_TEARDOWN set it ends without releasing anything, so that
// under heaptrack what the program still holds shows as leaked.
#include <malloc.h>

#include <unistd.h>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "controls/application.h"
#include "controls/repeat_timer.h"
#include "dialog/form1.h"
#include "runtime/date_time.h"

namespace {

constexpr long kAllowedGrowthKb = 2048;
constexpr int kWalkEvery = 300;

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

struct Totals {
    long steps = 0;
    long errorBoxes = 0;
    long menus = 0;
    long walks = 0;
    long restarts = 0;
};
Totals g_totals;
std::mt19937 g_random;

int Pick(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(g_random);
}
bool Chance(int oneIn) {
    return Pick(oneIn) == 0;
}

// What a screen reader asks of every part it meets.
void Read(QAccessibleInterface* iface) {
    (void)QAccessible::uniqueId(iface);
    (void)iface->role();
    (void)iface->state();
    (void)iface->rect();
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
        (void)iface->text(t);
    }
    if (QAccessibleInterface* parent = iface->parent()) {
        (void)QAccessible::uniqueId(parent);
    }
    if (QAccessibleTextInterface* text = iface->textInterface()) {
        const int length = text->characterCount();
        (void)text->text(0, length);
        int start = 0;
        int end = 0;
        // Word and sentence boundaries are left out: Qt's own fields loop on some.
        for (int offset = 0; offset <= length; ++offset) {
            (void)text->textAtOffset(offset, QAccessible::CharBoundary, &start, &end);
        }
        (void)text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
        if (length > 0) {
            (void)text->characterRect(0);
        }
    }
    if (QAccessibleValueInterface* value = iface->valueInterface()) {
        (void)value->currentValue();
        (void)value->maximumValue();
    }
    if (QAccessibleActionInterface* action = iface->actionInterface()) {
        (void)action->actionNames();
    }
    if (QAccessibleTableInterface* table = iface->tableInterface()) {
        (void)table->selectedCells();
    }
}

void Walk(QAccessibleInterface* iface, int depth) {
    if (iface == nullptr || !iface->isValid() || depth > 20) {
        return;
    }
    Read(iface);
    const int children = iface->childCount();
    for (int i = 0; i < children; ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (child != nullptr) {
            (void)iface->indexOfChild(child);
            Walk(child, depth + 1);
        }
    }
}

void WalkWindows() {
    ++g_totals.walks;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            Walk(QAccessible::queryAccessibleInterface(window), 0);
        }
    }
}

QWindow* Window() {
    return Form1->Widget()->windowHandle();
}

QPoint InWindow(QWidget* widget, QPoint at) {
    return widget->mapTo(Form1->Widget(), at);
}

QPoint RandomPointIn(QWidget* widget) {
    return {Pick(std::max(1, widget->width())), Pick(std::max(1, widget->height()))};
}

bool IsEnding(QWidget* widget) {
    return widget == Form1->Button1->Widget() || widget == Form1->Button2->Widget();
}

QWidget* RandomVisibleWidget() {
    std::vector<QWidget*> visible;
    for (QWidget* widget : Form1->Widget()->findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->window() == Form1->Widget() && !IsEnding(widget)) {
            visible.push_back(widget);
        }
    }
    return visible[static_cast<size_t>(Pick(static_cast<int>(visible.size())))];
}

// Texts a user pastes by mistake: empty, letters, signs, other digits, a NUL,
// very long numbers.
QString OddText() {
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
    return kTexts[Pick(static_cast<int>(std::size(kTexts)))];
}

void PressKey() {
    static const Qt::Key kKeys[] = {
        Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Left,    Qt::Key_Right,     Qt::Key_Up,
        Qt::Key_Down,   Qt::Key_Tab,      Qt::Key_Backtab, Qt::Key_Backspace, Qt::Key_Delete,
        Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,    Qt::Key_End,       Qt::Key_F4};
    static const char kCharacters[] = "0123456789012345678901234567890123456789-+$xX .abcMAJSOND";
    static const Qt::KeyboardModifiers kModifiers[] = {
        Qt::NoModifier, Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier};
    QWidget* focus = QApplication::focusWidget();
    if (QApplication::activePopupWidget() == nullptr && focus != nullptr && IsEnding(focus)) {
        QTest::keyClick(Window(), Qt::Key_Tab);
        return;
    }
    if (Chance(2)) {
        const char character = kCharacters[Pick(static_cast<int>(sizeof kCharacters) - 1)];
        // Space on a button presses it; only the ending buttons are kept away.
        QTest::keyClick(Window(), character, kModifiers[Pick(5)]);
    } else {
        QTest::keyClick(Window(), kKeys[Pick(static_cast<int>(std::size(kKeys)))],
                        kModifiers[Pick(5)]);
    }
}

void Paste() {
    QApplication::clipboard()->setText(OddText());
    QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
}

void ClickSomewhere() {
    if (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr && Chance(2)) {
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          RandomPointIn(popup));
        return;
    }
    QWidget* target = RandomVisibleWidget();
    const QPoint at = InWindow(target, RandomPointIn(target));
    QWidget* hit = Form1->Widget()->childAt(at);
    if (hit != nullptr && IsEnding(hit)) {
        return;
    }
    const int kind = Pick(6);
    if (kind == 0) {
        QTest::mouseClick(Window(), Qt::RightButton, Qt::NoModifier, at);
    } else if (kind == 1) {
        QTest::mouseDClick(Window(), Qt::LeftButton, Qt::NoModifier, at);
    } else {
        QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, at);
    }
}

void Drag() {
    QWidget* from = RandomVisibleWidget();
    const QPoint start = InWindow(from, RandomPointIn(from));
    QWidget* hit = Form1->Widget()->childAt(start);
    if (hit != nullptr && IsEnding(hit)) {
        return;
    }
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, start);
    QPoint at = start;
    for (int i = 0, moves = 1 + Pick(4); i < moves; ++i) {
        at = QPoint(Pick(Form1->Widget()->width()), Pick(Form1->Widget()->height()));
        QTest::mouseMove(Window(), at);
    }
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, at);
}

void HoldSpinButton() {
    TSpinButton* spin = Chance(2) ? Form1->SpinButton1 : Form1->SpinEdit1->Button();
    QWidget* widget = spin->Widget();
    if (!widget->isVisible()) {
        return;
    }
    const bool up = Chance(2);
    const QPoint on = InWindow(widget, {widget->width() / 2, up ? 2 : widget->height() - 3});
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, on);
    TimerSource::Advance(Pick(1500));
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, on);
}

void SwitchPage() {
    auto* tabs = static_cast<QTabBar*>(Form1->PageControl1->FocusWidget());
    const QPoint at = InWindow(tabs, tabs->tabRect(Pick(tabs->count())).center());
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, at);
}

void StartDialog() {
    Application->CreateForm(Form1);
    Form1->Show();
    QApplication::setActiveWindow(Form1->Widget());
    if (!QTest::qWaitForWindowActive(Form1->Widget())) {
        std::fprintf(stderr, "memory_soak: the dialog did not become active\n");
        std::exit(2);
    }
}

void Step() {
    const int choice = Pick(100);
    if (choice < 45) {
        PressKey();
    } else if (choice < 52) {
        Paste();
    } else if (choice < 80) {
        ClickSomewhere();
    } else if (choice < 88) {
        Drag();
    } else if (choice < 94) {
        HoldSpinButton();
    } else {
        SwitchPage();
    }
    QCoreApplication::processEvents();
    if (QApplication::activeWindow() == nullptr && QApplication::activeModalWidget() == nullptr) {
        QApplication::setActiveWindow(Form1->Widget());
    }
    // An input that got to an ending button after all: a fresh dialog goes on.
    if (Application->Terminated()) {
        ++g_totals.restarts;
        Application->DestroyForms();
        Form1 = nullptr;
        StartDialog();
    }
    if (++g_totals.steps % kWalkEvery == 0) {
        WalkWindows();
    }
}

// The offscreen platform's remarks on what it cannot do are expected by the thousand.
QtMessageHandler g_messageHandler = nullptr;
void QuietOffscreenRemarks(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support")) ||
        message.contains(QStringLiteral("occurs outside target window"))) {
        return;
    }
    g_messageHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 600;
    g_random.seed(argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1u);
    const double interval = argc > 3 ? std::atof(argv[3]) : 30;
    TApplication::Start(argc, argv);
    g_messageHandler = qInstallMessageHandler(QuietOffscreenRemarks);
    SetClock([] { return EncodeDate(2024, 3, 15) + EncodeTime(12, 30, 30, 0); });
    TimerSource::SetManual(true);
    StartDialog();

    // Error boxes and context menus run loops of their own: a timer inside
    // them reads the box as a screen reader would and closes it.
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ++g_totals.menus;
            QTest::keyClick(menu, Qt::Key_Escape);
        }
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (box->isVisible()) {
                ++g_totals.errorBoxes;
                if (g_totals.errorBoxes % 10 == 0) {
                    WalkWindows();
                }
                box->done(QMessageBox::Ok);
            }
        }
    });
    closer.start();

    std::printf("| %7s | %9s | %7s | %7s | %6s | %9s | %9s | %9s |\n", "seconds", "steps", "boxes",
                "menus", "walks", "RSS kB", "heap kB", "arena kB");
    std::printf(
        "|--------:|----------:|--------:|--------:|-------:|----------:|----------:|"
        "----------:|\n");
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double nextReport = 0;
    long firstMinuteKb = -1;
    long lastKb = 0;
    for (;;) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed >= nextReport || elapsed >= seconds) {
            const struct mallinfo2 heap = mallinfo2();
            lastKb = ResidentKb();
            std::printf("| %7.0f | %9ld | %7ld | %7ld | %6ld | %9ld | %9zu | %9zu |\n", elapsed,
                        g_totals.steps, g_totals.errorBoxes, g_totals.menus, g_totals.walks, lastKb,
                        heap.uordblks / 1024, (heap.arena + heap.hblkhd) / 1024);
            std::fflush(stdout);
            nextReport += interval;
        }
        if (firstMinuteKb < 0 && elapsed >= std::min(60.0, seconds)) {
            firstMinuteKb = ResidentKb();
        }
        if (elapsed >= seconds) {
            break;
        }
        Step();
    }
    closer.stop();
    const long growth = lastKb - firstMinuteKb;
    std::printf(
        "%ld steps, %ld error boxes, %ld menus, %ld walks, %ld restarts\n"
        "RSS after the first minute %ld kB, at the end %ld kB: %+ld kB (%s)\n",
        g_totals.steps, g_totals.errorBoxes, g_totals.menus, g_totals.walks, g_totals.restarts,
        firstMinuteKb, lastKb, growth, growth <= kAllowedGrowthKb ? "flat" : "GROWS");
    // Under heaptrack, what the program holds at the end then shows as leaked.
    if (std::getenv("MEMORY_SOAK_NO_TEARDOWN") != nullptr) {
        std::fflush(stdout);
        _exit(growth <= kAllowedGrowthKb ? 0 : 1);
    }
    Application->Terminate();
    delete Application;
    return growth <= kAllowedGrowthKb ? 0 : 1;
}
