// SPDX-License-Identifier: MIT
#include "controls/base/control.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "controls/base/look.h"

// Ties each control's stored colour, font and tab data to the Qt widget that shows it. Colour and
// underline setters store the new value first and then call ApplyLook, which reads the stored
// values back into the widget's palette and font. Geometry and enabled state have no copy here:
// they are read from the widget. Construction enters a control in its parent's list, and that list
// later decides stacking and tab order.
void TFont::SetColor(TColor color) {
    if (color_ == color) {
        return;
    }
    color_ = color;
    owner_.ApplyLook();
}

void TFont::SetUnderline(bool underline) {
    if (underline_ == underline) {
        return;
    }
    underline_ = underline;
    owner_.ApplyLook();
}

TControl::TControl(TWinControl* parent, QWidget* widget)
    : parent_(parent), widget_(widget), font_(*this) {
    // The colour is taken over before the font's, because font_.SetColor may call ApplyLook, which
    // paints with color_. During construction that call reaches TControl's own version, not an
    // override.
    if (parent_ != nullptr) {
        parent_->controls_.push_back(this);
        color_ = parent_->Color();
        font_.SetColor(parent_->Font().Color());
    }
}

// Child widgets belong to the Qt tree of the form's window, which deletes them.
TControl::~TControl() = default;

int TControl::Left() const {
    return widget_->x();
}
int TControl::Top() const {
    return widget_->y();
}
int TControl::Width() const {
    return widget_->width();
}
int TControl::Height() const {
    return widget_->height();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // A widget never placed keeps Qt's default geometry, and Qt sizes it to its
    // contents when it is shown: only one already placed there is left alone.
    if (widget_->testAttribute(Qt::WA_Moved) && widget_->testAttribute(Qt::WA_Resized) &&
        widget_->geometry() == QRect(left, top, width, height)) {
        return;
    }
    widget_->setGeometry(left, top, width, height);
}

// Needs a parent. The list is in creation order and Qt puts a new child on top, so the first
// windowed sibling is the lowest while nothing restacks them, and going under it is enough.
void TControl::StackUnderWindowedSiblings() {
    for (TControl* sibling : parent_->Controls()) {
        if (dynamic_cast<TWinControl*>(sibling) != nullptr) {
            widget_->stackUnder(sibling->Widget());
            return;
        }
    }
}

void TControl::SetColor(TColor color) {
    if (color_ == color) {
        return;
    }
    color_ = color;
    ApplyLook();
}

bool TControl::Enabled() const {
    return widget_->isEnabled();
}

void TControl::SetEnabled(bool enabled) {
    // The control's own state, not Enabled(), which a disabled parent makes false.
    if (widget_->testAttribute(Qt::WA_ForceDisabled) == !enabled) {
        return;
    }
    widget_->setEnabled(enabled);
}

void TControl::SetDesignText(const std::string&) {}

void TControl::SetAccessibleName(const std::string& name) {
    const QString value = QString::fromStdString(name);
    if (widget_->accessibleName() == value) {
        return;
    }
    widget_->setAccessibleName(value);
}

void TControl::ApplyLook() {
    // Starts from the widget's present palette, so roles not set here keep their colours.
    QPalette palette = widget_->palette();
    const QColor text = ToQColor(font_.Color());
    SetEnabledColor(palette, QPalette::WindowText, text);
    SetEnabledColor(palette, QPalette::Text, text);
    SetEnabledColor(palette, QPalette::ButtonText, text);
    palette.setColor(QPalette::Window, ToQColor(color_));
    widget_->setPalette(palette);
    widget_->setFont(DialogFont(font_.Underline()));
}

void TControl::ApplyFieldLook() {
    // Named with its class so that an ApplyLook override can call this function without calling
    // itself again.
    TControl::ApplyLook();
    QPalette palette = widget_->palette();
    SetEnabledColor(palette, QPalette::Base, ToQColor(color_));
    widget_->setPalette(palette);
}

TWinControl::TWinControl(TWinControl* parent, QWidget* widget) : TControl(parent, widget) {
    widget->setFocusPolicy(Qt::NoFocus);
}

QWidget* TWinControl::ClientWidget() const {
    return Widget();
}
QWidget* TWinControl::FocusWidget() const {
    return Widget();
}

bool TWinControl::Focused() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && focus == FocusWidget();
}

void TWinControl::SetFocus() {
    FocusWidget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::CanFocus() const {
    // Visibility is asked relative to the window, so a control can qualify before its window is
    // shown.
    return FocusWidget()->isVisibleTo(Widget()->window()) && FocusWidget()->isEnabled();
}

void TWinControl::SetTabStop(bool tabStop) {
    // A new control takes no focus at all; clearing its tab stop lets a click focus it.
    const Qt::FocusPolicy policy = tabStop ? Qt::StrongFocus : Qt::ClickFocus;
    // The policy is compared too: a new control has tabStop_ false but takes no focus, so a first
    // SetTabStop(false) must still get through.
    if (tabStop_ == tabStop && FocusWidget()->focusPolicy() == policy) {
        return;
    }
    tabStop_ = tabStop;
    FocusWidget()->setFocusPolicy(policy);
}

// Appends to out, depth first. Tab order ranks siblings only, equal numbers keep creation order,
// and a child without a tab stop is skipped while its own children are still visited.
void TWinControl::CollectTabOrder(std::vector<TWinControl*>& out) {
    std::vector<TWinControl*> children;
    for (TControl* control : controls_) {
        if (auto* win = dynamic_cast<TWinControl*>(control)) {
            children.push_back(win);
        }
    }
    std::stable_sort(children.begin(), children.end(),
                     [](auto* a, auto* b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl* child : children) {
        if (child->TabStop()) {
            out.push_back(child);
        }
        child->CollectTabOrder(out);
    }
}
