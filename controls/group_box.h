// SPDX-License-Identifier: MIT
#pragma once
// An etched frame with its caption set into the top edge, in the font colour.
// It raises no event.
#include <string>

#include "controls/base/control.h"

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TWinControl* parent);
    void SetDesignText(const std::string& text) override;
};
