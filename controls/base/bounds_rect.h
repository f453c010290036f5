// SPDX-License-Identifier: MIT
#pragma once
// A layout rectangle in Qt's terms, for the sources that draw with it; the
// layout row itself stays free of Qt, as the dialog reads it.
#include <QRect>

#include "controls/base/design_row.h"

inline QRect ToRect(const Bounds& bounds) {
    return {bounds.left, bounds.top, bounds.width, bounds.height};
}
