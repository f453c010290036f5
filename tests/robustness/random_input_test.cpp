// SPDX-License-Identifier: MIT
// Seeded random input on the real dialog (drive/random_input.h): key
// presses, clicks, double clicks, drags, held spin buttons, context menus and
// page switches over every control of the three pages. Error boxes are closed
// as they appear. After every step the dialog's invariants must hold; a step
// that ends the program must be one that may end it ("OK", "Annuleren", the
// close button), and a fresh dialog then takes the rest of the sequence.
//
// The normal run is short; the long run (a million steps) is built in
// sanitizer builds as random_input_long_test.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "controls/application.h"
#include "controls/base/repeat_timer.h"
#include "drive/error_boxes.h"
#include "drive/random_input.h"
#include "runtime/date_time.h"
#include "tests/support/dialog_fixture.h"

#ifndef RANDOM_INPUT_STEPS
#define RANDOM_INPUT_STEPS 1000
#endif
#ifndef RANDOM_INPUT_SEEDS
#define RANDOM_INPUT_SEEDS 4
#endif

namespace {

constexpr long kStepsPerSeed = RANDOM_INPUT_STEPS;
constexpr unsigned kSeeds = RANDOM_INPUT_SEEDS;

// What the whole run reached; it must have reached all of it, or the random
// input did not get where it should.
struct Coverage {
    std::set<int> pages;
    long conversionErrors = 0;
    long dateErrors = 0;
    long endings = 0;
    long counterSteps = 0;
    long calendarMoves = 0;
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

    // Endings are taken rarely, so that sequences get deep into the dialog.
    RandomInputDriver input_{
        {.keys = 50, .clicks = 30, .drags = 8, .holds = 6, .pages = 5, .closes = 1}, 8};
    Coverage coverage_;

private:
    void StartDialog();
    std::string CheckInvariants() const;

    TClockState activated_{};
    int calendarStamp_ = 0;
};

void RandomInput::StartDialog() {
    ASSERT_TRUE(input_.StartDialog());
    form = Form1;
    activated_ = ClockState;
    calendarStamp_ =
        form->Calendar1->Year() * 400 + form->Calendar1->Month() * 32 + form->Calendar1->Day();
}

std::string RandomInput::CheckInvariants() const {
    const TClockState& c = ClockState;
    std::ostringstream failure;
    if (input_.Activations() != 1) {
        failure << "the dialog was filled " << input_.Activations() << " times; ";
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

bool KnownErrorText(const std::string& text) {
    const std::string integer = " is not a valid integer value.";
    const bool conversion =
        text.size() >= integer.size() + 2 && text.front() == '\'' &&
        text.compare(text.size() - integer.size(), integer.size(), integer) == 0;
    return conversion || text == "Invalid argument to date encode.";
}

void RandomInput::RunSeed(unsigned seed, long steps) {
    input_.Seed(seed);
    StartDialog();
    for (long step = 0; step < steps; ++step) {
        bool mayEnd = false;
        const std::vector<SeenErrorBox> boxes = CaptureErrorBoxes([&] { mayEnd = input_.Step(); });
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
            FAIL() << "seed " << seed << ", step " << step << ": " << failure
                   << "\nlast steps:" << input_.Trail();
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
            input_.EndDialog();
            StartDialog();
        }
    }
    input_.EndDialog();
    form = nullptr;
}

TEST_F(RandomInput, KeepsEveryInvariantUnderSeededInput) {
    const QuietOffscreenRemarks quiet;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        RunSeed(seed, kStepsPerSeed);
        if (HasFatalFailure()) {
            return;
        }
    }
    // Random input that never reached these would prove nothing.
    EXPECT_EQ(coverage_.pages.size(), 3u);
    EXPECT_GT(coverage_.conversionErrors, 0);
    EXPECT_GT(coverage_.dateErrors, 0);
    EXPECT_GT(coverage_.endings, 0);
    EXPECT_GT(coverage_.counterSteps, 0);
    EXPECT_GT(coverage_.calendarMoves, 0);
    EXPECT_GT(input_.Menus(), 0);
    std::printf(
        "%u seeds x %ld steps: %zu pages, %ld integer errors, %ld date errors, "
        "%ld endings, %ld steps with stepped counters, %ld calendar moves, %ld menus\n",
        kSeeds, kStepsPerSeed, coverage_.pages.size(), coverage_.conversionErrors,
        coverage_.dateErrors, coverage_.endings, coverage_.counterSteps, coverage_.calendarMoves,
        input_.Menus());
}

}  // namespace
