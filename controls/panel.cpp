// SPDX-License-Identifier: MIT
#include "controls/panel.h"

#include <QFrame>

// Nests a plain client widget inside a sunken QFrame, so that children sit within the border and
// share the frame's palette.
TPanel::TPanel(TWinControl* parent)
    : TWinControl(parent, new QFrame(parent->ClientWidget())), client_(new QWidget(Widget())) {
    auto* frame = static_cast<QFrame*>(Widget());
    frame->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    frame->setLineWidth(kEdge);
    frame->setAutoFillBackground(true);
    client_->setAutoFillBackground(true);
    ApplyLook();
}

void TPanel::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    // Each side gives up kEdge: a panel of 100 by 50 leaves a client area of 96 by 46 at (2, 2).
    client_->setGeometry(kEdge, kEdge, width - 2 * kEdge, height - 2 * kEdge);
}

void TPanel::ApplyLook() {
    TControl::ApplyLook();
    client_->setPalette(Widget()->palette());
}
