// SPDX-License-Identifier: MIT
#pragma once
// Static text that sizes itself to its caption and paints its own background.
#include <string>

#include "controls/control.h"

class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    void SetDesignText(const std::string& text) override { SetCaption(text); }
    // The control this label names, for a screen reader: it reads the label
    // as the control's name.
    void SetFocusControl(TWinControl* control);
    void SetBounds(int left, int top, int width, int height) override;
    void ApplyLook() override;

private:
    void AdjustSize();
    std::string caption_;
    bool greyed_ = false;
};
