// SPDX-License-Identifier: MIT
#pragma once
// A panel with a single sunken border; its children live inside the border.
// It raises no event.
#include "controls/base/control.h"

class TPanel : public TWinControl {
public:
    explicit TPanel(TWinControl* parent);

    QWidget* ClientWidget() const override { return client_; }
    void SetBounds(int left, int top, int width, int height) override;
    void ApplyLook() override;

    static constexpr int kEdge = 2;

private:
    QWidget* client_;
};
