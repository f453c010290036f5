// SPDX-License-Identifier: MIT
// The cost of user input on the real dialog, on Qt's offscreen platform:
// 100,000 arrow-key steps in the time fields, 100,000 clicks on the spin
// button, 10,000 month choices and 10,000 year steps, each delivered through
// the window as the window system would deliver it and followed by the repaint
// it causes. Prints the time per event and the memory before, halfway and
// after; memory must not grow with the number of events, so the program fails
// when the second half of a run holds more heap than the first half did. It
// also fails when an event had no effect: every one of them changes a time
// field's text or the calendar's date.
//
//   event_cost [scale]     (scale 1 = the counts above; 0.1 for a quick look)
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench/process_memory.h"
#include "controls/application.h"
#include "controls/base/repeat_timer.h"
#include "dialog/form1.h"
#include "runtime/date_time.h"

namespace {

// Growth of the heap in use over the second half of a run that still counts
// as flat: allocator bookkeeping moves by a few kilobytes.
constexpr long kFlatHeapBytes = 64 * 1024;

// Changes of the time fields' texts and of the calendar's date.
long g_effects = 0;

void CountEffects() {
    for (TEdit* field : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) {
        field->OnChange = [](TObject*) { ++g_effects; };
    }
    Form1->Calendar1->OnChange = [](TObject*) { ++g_effects; };
}

QWindow* Window() {
    return Form1->Widget()->windowHandle();
}

void Key(Qt::Key key) {
    QTest::keyClick(Window(), key);
    QCoreApplication::processEvents();
}

void Click(TControl* control, int x, int y) {
    const QPoint at = control->Widget()->mapTo(Form1->Widget(), QPoint(x, y));
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
}

// Arrow keys in the three time fields, a thousand at a time in each field.
void TimeFieldKey(long i) {
    TEdit* fields[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3};
    if (i % 1000 == 0) {
        fields[(i / 1000) % 3]->SetFocus();
    }
    Key(i % 4 < 2 ? Qt::Key_Up : Qt::Key_Down);
}

// Clicks on both halves of the spin button, which steps the focused field.
void SpinClick(long i) {
    TEdit* fields[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3};
    if (i % 1000 == 0) {
        fields[(i / 1000) % 3]->SetFocus();
    }
    TSpinButton* spin = Form1->SpinButton1;
    const bool up = i % 4 < 2;
    Click(spin, spin->Width() / 2,
          up ? spin->HalfBounds(TSpinButton::Half::Up).height / 2 : spin->Height() - 3);
}

// Down through the month list to December, then up to January, and so on;
// each key is a choice in the list that moves the calendar.
void MonthChoice(long) {
    static int direction = 1;
    const int index = Form1->ComboBox1->ItemIndex();
    if (index + direction < 0 || index + direction > 11) {
        direction = -direction;
    }
    Key(direction > 0 ? Qt::Key_Down : Qt::Key_Up);
}

// Up and down through ten years around the start year.
void YearStep(long i) {
    Key((i / 10) % 2 == 0 ? Qt::Key_Up : Qt::Key_Down);
}

struct Scenario {
    const char* name;
    long events;
    TWinControl* focus;
    std::function<void(long)> step;
};

bool Run(const Scenario& scenario) {
    if (scenario.focus != nullptr) {
        scenario.focus->SetFocus();
    }
    // Caches (glyphs, pixmaps) fill during the first events; they are not growth.
    const long warmUp = std::max(1L, scenario.events / 100);
    for (long i = 0; i < warmUp; ++i) {
        scenario.step(i);
    }
    const ProcessMemory before = ProcessMemory::Now();
    g_effects = 0;
    const auto start = std::chrono::steady_clock::now();
    const long half = scenario.events / 2;
    for (long i = 0; i < half; ++i) {
        scenario.step(i);
    }
    const ProcessMemory middle = ProcessMemory::Now();
    for (long i = half; i < scenario.events; ++i) {
        scenario.step(i);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const ProcessMemory after = ProcessMemory::Now();
    const long growth = after.heapInUse - middle.heapInUse;
    const bool flat = growth <= kFlatHeapBytes;
    std::printf("| %-22s | %7ld | %7ld | %8.1f | %8ld | %8ld | %9.1f | %9.1f | %9.1f | %-5s |\n",
                scenario.name, scenario.events, g_effects, seconds * 1e6 / scenario.events,
                before.residentKb, after.residentKb, before.heapInUse / 1024.0,
                middle.heapInUse / 1024.0, after.heapInUse / 1024.0, flat ? "flat" : "GROWS");
    std::fflush(stdout);
    return flat && g_effects == scenario.events;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
    TApplication::Start(argc, argv);
    // The 15th of a month: every month and year change gives a valid date.
    SetClock([] { return EncodeDate(2024, 3, 15) + EncodeTime(12, 30, 30, 0); });
    TimerSource::SetManual(true);
    Application->CreateForm(Form1);
    Form1->Show();
    Form1->Widget()->activateWindow();
    if (!QTest::qWaitForWindowActive(Form1->Widget())) {
        std::fprintf(stderr, "event_cost: the dialog did not become active\n");
        return 2;
    }

    const auto count = [scale](long n) { return std::max(2L, static_cast<long>(n * scale)); };
    const Scenario scenarios[] = {
        {"time-field arrow keys", count(100000), nullptr, TimeFieldKey},
        {"spin-button clicks", count(100000), nullptr, SpinClick},
        {"month choices", count(10000), Form1->ComboBox1, MonthChoice},
        {"year steps", count(10000), Form1->SpinEdit1, YearStep},
    };
    std::printf("| %-22s | %7s | %7s | %8s | %8s | %8s | %9s | %9s | %9s | %-5s |\n", "input",
                "events", "effects", "µs/event", "RSS kB", "RSS kB", "heap KiB", "heap KiB",
                "heap KiB", "heap");
    std::printf("| %-22s | %7s | %7s | %8s | %8s | %8s | %9s | %9s | %9s | %-5s |\n", "", "", "",
                "", "before", "after", "before", "halfway", "after", "");
    std::printf(
        "|------------------------|--------:|--------:|---------:|---------:|---------:|"
        "----------:|----------:|----------:|-------|\n");
    CountEffects();
    bool good = true;
    for (const Scenario& scenario : scenarios) {
        good = Run(scenario) && good;
    }
    Application->Terminate();
    delete Application;
    return good ? 0 : 1;
}
