// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <string>

#include "controls/application.h"
#include "controls/form.h"

namespace {

// Checks the title TApplication derives from an executable's path, the text it gives an error box,
// and how Terminate, Run and DestroyForms affect each other. The text tests walk tables of input
// and expected output. The Terminate tests share the global Application, so each ends by
// destroying its forms, and those that need a running loop enter it through RunWith.
TEST(ApplicationTitle, IsTheFileNameUpToItsFirstFullStopInLowerCaseAfterTheFirstLetter) {
    // The directory goes before the first full stop is looked for: "/opt/klok.d/DATUM.EXE" gives
    // "Datum", untouched by the stop in "klok.d".
    const std::pair<const char*, const char*> cases[] = {
        {"DATUM.EXE", "Datum"},
        {"Klok.Demo.exe", "Klok"},
        {"kLOK.exe", "klok"},
        {"/usr/local/bin/datum", "datum"},
        {"/opt/klok.d/DATUM.EXE", "Datum"},
        {"./x", "x"},
        {".verborgen", ""},
        {"/usr/bin/", ""},
    };
    for (const auto& [path, title] : cases) {
        EXPECT_EQ(TApplication::TitleFromExecutable(path), title) << path;
    }
}

TEST(ApplicationTitle, IsDerivedFromTheRunningExecutable) {
    EXPECT_EQ(Application->Title(), "application_test");
}

TEST(ErrorBoxText, AddsAFullStopOnlyAfterACharacterCodedAboveIt) {
    // The last character's code is compared with that of '.', 46: '/' (47) and '?' (63) gain a
    // stop, '-' (45) and ')' (41) do not. "\xE9" counts as above it, so the comparison must hold
    // where char is signed.
    const std::pair<const char*, const char*> cases[] = {
        {"Invalid argument to date encode", "Invalid argument to date encode."},
        {"'1x' is not a valid integer value", "'1x' is not a valid integer value."},
        {"", ""},
        {"Klaar.", "Klaar."},
        {"Waarom?", "Waarom?."},
        {"Open (dicht)", "Open (dicht)"},
        {"Let op!", "Let op!"},
        {"Aan het eind - ", "Aan het eind - "},
        {"Streep-", "Streep-"},
        {"Schuin/", "Schuin/."},
        {"Getal 9", "Getal 9."},
        {"\xE9", "\xE9."},
    };
    for (const auto& [message, text] : cases) {
        EXPECT_EQ(TApplication::ErrorBoxText(message), text) << message;
    }
}

class Terminate : public ::testing::Test {
protected:
    void TearDown() override { Application->DestroyForms(); }

    // Runs the application with a plain main form, calling first once the loop
    // runs; true when Run returned before the time ran out.
    bool RunWith(const std::function<void()>& first) {
        TForm* form = nullptr;
        Application->CreateForm(form);
        // Destroyed on return, which cancels a pending timeout before it can touch timedOut or
        // terminate a later test's run.
        QObject context;
        bool timedOut = false;
        QTimer::singleShot(0, &context, first);
        QTimer::singleShot(2000, &context, [&timedOut] {
            timedOut = true;
            Application->Terminate();
        });
        Application->Run();
        return !timedOut;
    }
};

TEST_F(Terminate, EndsRunAfterWhatWasAlreadyWaiting) {
    bool earlierRan = false;
    bool restOfHandlerRan = false;
    EXPECT_TRUE(RunWith([&] {
        QTimer::singleShot(0, [&earlierRan] { earlierRan = true; });
        Application->Terminate();
        EXPECT_TRUE(Application->Terminated());
        // Still false here, because Terminate returns without running the waiting timer.
        restOfHandlerRan = !earlierRan;
    }));
    EXPECT_TRUE(restOfHandlerRan);
    EXPECT_TRUE(earlierRan);
}

TEST_F(Terminate, IsWithdrawnWhenTheFormsAreDestroyed) {
    Application->Terminate();
    Application->DestroyForms();
    EXPECT_FALSE(Application->Terminated());
    bool stillRunning = false;
    EXPECT_TRUE(RunWith([&] {
        // A leftover termination would end Run before these 50 ms pass, leaving stillRunning
        // false.
        QTimer::singleShot(50, [&stillRunning] {
            stillRunning = true;
            Application->Terminate();
        });
    }));
    EXPECT_TRUE(stillRunning);
}

// Outside Run the quit leaves the loops alone, so a later modal loop still runs.
TEST_F(Terminate, OutsideRunEndsNoOtherLoop) {
    Application->Terminate();
    QCoreApplication::processEvents();
    QEventLoop loop;
    // The 7 shows that this timer ended the loop, not a quit.
    QTimer::singleShot(10, &loop, [&loop] { loop.exit(7); });
    EXPECT_EQ(loop.exec(), 7);
}

}  // namespace
