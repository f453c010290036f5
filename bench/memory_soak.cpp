// SPDX-License-Identifier: MIT
// Memory under long random input on one dialog: the robustness test's seeded
// input (drive/random_input.h: keys, typed characters, clicks, double
// and right clicks with their context menus, drags, held spin buttons, page
// switches) with pastes of odd texts added and the ending buttons kept away,
// error boxes closed as they appear. A walker inside reads the whole
// accessibility tree (each part, its texts, states, places, values and text
// boundaries) every few hundred steps and in every tenth error box. It runs on
// Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise;
// bench/memory_soak.py runs it on X11 with the desktop's accessibility bridge
// and two walkers over AT-SPI.
//
// Prints the resident memory and the heap every report interval; at the end
// compares the resident memory with its value after the first minute, and
// fails when it grew by more than 2 MiB.
//
//   memory_soak [seconds] [seed] [report interval in seconds]
//   (defaults: 600 s, seed 1, a report every 30 s)
// With MEMORY_SOAK_NO_TEARDOWN set it ends without releasing anything, so that
// under heaptrack what the program still holds shows as leaked.
#include <unistd.h>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/process_memory.h"
#include "controls/application.h"
#include "controls/base/repeat_timer.h"
#include "drive/error_boxes.h"
#include "drive/random_input.h"

namespace {

constexpr long kAllowedGrowthKb = 2048;
constexpr int kWalkEvery = 300;

struct Totals {
    long steps = 0;
    long errorBoxes = 0;
    long walks = 0;
    long restarts = 0;
};
Totals g_totals;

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

// The robustness test's input with pastes of odd texts added, and no endings:
// what one dialog holds over a long life is what is measured.
RandomInputDriver g_input{
    {.keys = 45, .pastes = 7, .clicks = 28, .drags = 8, .holds = 6, .pages = 6}, 0};

void StartDialog() {
    if (!g_input.StartDialog()) {
        std::fprintf(stderr, "memory_soak: the dialog did not become active\n");
        std::exit(2);
    }
}

void Step() {
    // The error box runs a loop of its own: it is read there as a screen reader
    // would, then closed.
    CaptureErrorBoxes([] { g_input.Step(); },
                      [](QMessageBox&) {
                          if (++g_totals.errorBoxes % 10 == 0) {
                              WalkWindows();
                          }
                      });
    // An input that ended the program after all: a fresh dialog goes on.
    if (Application->Terminated()) {
        ++g_totals.restarts;
        g_input.EndDialog();
        StartDialog();
    }
    if (++g_totals.steps % kWalkEvery == 0) {
        WalkWindows();
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 600;
    g_input.Seed(argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1u);
    const double interval = argc > 3 ? std::atof(argv[3]) : 30;
    TApplication::Start(argc, argv);
    const QuietOffscreenRemarks quiet;
    TimerSource::SetManual(true);
    StartDialog();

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
            const ProcessMemory memory = ProcessMemory::Now();
            lastKb = memory.residentKb;
            std::printf("| %7.0f | %9ld | %7ld | %7ld | %6ld | %9ld | %9ld | %9ld |\n", elapsed,
                        g_totals.steps, g_totals.errorBoxes, g_input.Menus(), g_totals.walks,
                        lastKb, memory.heapInUse / 1024, memory.heapHeld / 1024);
            std::fflush(stdout);
            nextReport += interval;
        }
        if (firstMinuteKb < 0 && elapsed >= std::min(60.0, seconds)) {
            firstMinuteKb = ProcessMemory::Now().residentKb;
        }
        if (elapsed >= seconds) {
            break;
        }
        Step();
    }
    const long growth = lastKb - firstMinuteKb;
    std::printf(
        "%ld steps, %ld error boxes, %ld menus, %ld walks, %ld restarts\n"
        "RSS after the first minute %ld kB, at the end %ld kB: %+ld kB (%s)\n",
        g_totals.steps, g_totals.errorBoxes, g_input.Menus(), g_totals.walks, g_totals.restarts,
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
