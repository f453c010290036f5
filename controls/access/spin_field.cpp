// SPDX-License-Identifier: MIT
#include "controls/access/spin_field.h"

#include <limits>
#include <optional>

namespace Accessibility {

// Whether the field reads as a spin box is asked afresh on each call, so a client may get null now
// and the interface later, as the role changes.
void* SpinFieldAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface) {
        return ReadsAsSpinBox() ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    }
    return LineEditAccessible::interface_cast(type);
}

QStringList SpinFieldAccessible::actionNames() const {
    if (!ReadsAsSpinBox()) {
        return LineEditAccessible::actionNames();
    }
    return QStringList{increaseAction(), decreaseAction()} + LineEditAccessible::actionNames();
}

void SpinFieldAccessible::doAction(const QString& name) {
    if (ReadsAsSpinBox() && (name == increaseAction() || name == decreaseAction())) {
        // Step builds the action at once, with true for increase and false for decrease; Later
        // queues it on the field's widget.
        Later(Edit(), Step(name == increaseAction()));
        return;
    }
    LineEditAccessible::doAction(name);
}

void SpinFieldAccessible::setCurrentValue(const QVariant& value) {
    // A fraction is rounded first, so 2.5 sets 3.
    if (const std::optional<int> number = WholeNumber(value)) {
        SetNumber(*number);
    }
}

QVariant SpinFieldAccessible::maximumValue() const {
    // The same limits to which WholeNumber clamps.
    return std::numeric_limits<int>::max();
}

QVariant SpinFieldAccessible::minimumValue() const {
    return std::numeric_limits<int>::min();
}

}  // namespace Accessibility
