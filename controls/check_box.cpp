// SPDX-License-Identifier: MIT
#include "controls/check_box.h"

#include <QCheckBox>

namespace {

// A click anywhere in the control's rectangle toggles it, not only one on the
// box or its caption.
class CheckBoxWidget : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

TCheckBox::TCheckBox(TWinControl* parent)
    : TWinControl(parent, new CheckBoxWidget(parent->ClientWidget())) {
    auto* box = static_cast<QCheckBox*>(Widget());
    box->setAutoFillBackground(true);
    QObject::connect(box, &QCheckBox::toggled, box, [this](bool on) { StateChanged(on); });
    SetTabStop(true);
    ApplyLook();
}

void TCheckBox::SetDesignText(const std::string& text) {
    static_cast<QCheckBox*>(Widget())->setText(QString::fromStdString(text));
}

// The widget's toggled signal raises OnClick, for an assignment as for a click.
void TCheckBox::SetChecked(bool checked) {
    if (checked == checked_) {
        return;
    }
    static_cast<QCheckBox*>(Widget())->setChecked(checked);
}

void TCheckBox::StateChanged(bool checked) {
    checked_ = checked;
    RaiseEvent(OnClick, this);
}
