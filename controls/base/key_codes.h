// SPDX-License-Identifier: MIT
#pragma once
// Translation of Qt key events into virtual key codes and shift states.
#include "controls/base/object.h"

class QKeyEvent;
class QInputEvent;

Word VirtualKeyOf(const QKeyEvent& event);
TShiftState ShiftStateOf(const QInputEvent& event);
