// SPDX-License-Identifier: MIT
#pragma once
// A single-line field read as a spin box: its value is a number, and the
// increase and decrease actions step it as the field's own step does.
#include <QAccessible>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "controls/access/accessible.h"

namespace Accessibility {

// Reads as a spin box while its role is SpinBox, which a subclass may decide
// each time it is asked; otherwise it is the plain field it derives from.
class SpinFieldAccessible : public LineEditAccessible, public QAccessibleValueInterface {
public:
    using LineEditAccessible::LineEditAccessible;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    // A step runs after the reply, as the user's input does (`Later`).
    void doAction(const QString& name) override;

    // A value that is no number sets nothing; any other is the nearest whole one.
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 1; }

protected:
    // One step up or down, to run later: it must hold nothing of this
    // interface, which Qt may have released by then.
    virtual std::function<void()> Step(bool up) const = 0;
    // The number a client set, as an edit of the field or as the control's
    // own value, whichever the control takes it as.
    virtual void SetNumber(int number) = 0;

private:
    bool ReadsAsSpinBox() const { return role() == QAccessible::SpinBox; }
};

}  // namespace Accessibility
