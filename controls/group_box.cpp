// SPDX-License-Identifier: MIT
#include "controls/group_box.h"

#include <QGroupBox>

// Wraps a QGroupBox placed in the parent's client widget; the design text becomes its title, and
// it fills its own background.
TGroupBox::TGroupBox(TWinControl* parent)
    : TWinControl(parent, new QGroupBox(parent->ClientWidget())) {
    Widget()->setAutoFillBackground(true);
    ApplyLook();
}

void TGroupBox::SetDesignText(const std::string& text) {
    static_cast<QGroupBox*>(Widget())->setTitle(QString::fromStdString(text));
}
