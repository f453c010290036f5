// SPDX-License-Identifier: MIT
#pragma once
// A fresh dialog for each test, on a fixed clock, shown and activated as a
// window manager would.
#include <gtest/gtest.h>

#include "dialog/clock_state.h"
#include "dialog/form1.h"
#include "runtime/types.h"

class QWidget;

class DialogFixture : public ::testing::Test {
protected:
    // The clock every test starts with unless it sets another first.
    void UseClock(TDateTime now);
    void SetUp() override;
    void TearDown() override;

    // Creates the form (not yet shown).
    void CreateDialog();
    // Shows the window and waits until it is active, which fills it.
    void ShowDialog();
    void CreateAndShow() {
        CreateDialog();
        ShowDialog();
    }

    TForm1* form = nullptr;
    TDateTime clock_ = 0;
    int activations_ = 0;
};

// Real input through Qt's event delivery.
void ClickWidget(QWidget* widget, int x, int y);
void PressKey(QWidget* widget, int qtKey, int modifiers = 0);
void TypeText(QWidget* widget, const std::string& text);
