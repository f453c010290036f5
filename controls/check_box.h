// SPDX-License-Identifier: MIT
#pragma once
// A check box with its caption to the right. OnClick is raised whenever the
// state changes, by the user or by assigning Checked; never otherwise (the
// caption raises nothing).
#include <string>

#include "controls/base/control.h"

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TWinControl* parent);

    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    void SetDesignText(const std::string& text) override;

    TNotifyEvent OnClick;

private:
    void StateChanged(bool checked);
    bool checked_ = false;
};
