// SPDX-License-Identifier: MIT
#pragma once
// The dialog shown and active for each test, and the interface Qt hands an
// assistive client for any of its controls.
#include <QAccessible>

#include "controls/base/control.h"
#include "tests/support/dialog_fixture.h"

class ShownDialog : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        CreateAndShow();
    }

    static QAccessibleInterface* Of(const TControl* control) {
        return QAccessible::queryAccessibleInterface(control->Widget());
    }
};
