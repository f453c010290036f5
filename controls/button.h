// SPDX-License-Identifier: MIT
#pragma once
// A push button. Never a default or cancel button: Enter presses it only while
// it has the focus, and Esc presses nothing. Only a press raises OnClick; its
// setters raise nothing.
#include <string>

#include "controls/base/control.h"

class TButton : public TWinControl {
public:
    explicit TButton(TWinControl* parent);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    void SetDesignText(const std::string& text) override { SetCaption(text); }

    // Presses the button as a click would.
    void Click();

    TNotifyEvent OnClick;
};
