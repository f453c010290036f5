// SPDX-License-Identifier: MIT
#include "controls/check_box.h"

#include <QCheckBox>
#include <QSignalBlocker>

TCheckBox::TCheckBox(TWinControl* parent)
    : TWinControl(parent, new QCheckBox(parent->ClientWidget())) {
    auto* box = static_cast<QCheckBox*>(Widget());
    box->setAutoFillBackground(true);
    QObject::connect(box, &QCheckBox::toggled, box, [this](bool on) { StateChanged(on); });
    SetTabStop(true);
    ApplyLook();
}

void TCheckBox::SetDesignText(const std::string& text) {
    static_cast<QCheckBox*>(Widget())->setText(QString::fromStdString(text));
}

void TCheckBox::SetChecked(bool checked) {
    if (checked == checked_) {
        return;
    }
    {
        const QSignalBlocker block(Widget());
        static_cast<QCheckBox*>(Widget())->setChecked(checked);
    }
    StateChanged(checked);
}

void TCheckBox::StateChanged(bool checked) {
    checked_ = checked;
    RaiseEvent(OnClick, this);
}
