// SPDX-License-Identifier: MIT
#include "controls/base/key_codes.h"

#include <QKeyEvent>

#include "controls/base/virtual_keys.h"

// Maps Qt's key numbers to virtual key codes, and Qt's modifier flags to a shift state. Keys whose
// numbers form a matching run are passed through or shifted by arithmetic, the others go through a
// table, and a key found in neither gives 0.
Word VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    // Qt numbers digits and capital letters by their character codes, which are also their virtual
    // key codes: A is 65 in both.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return static_cast<Word>(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        // F1 gives 112 and F5 gives 116.
        return static_cast<Word>(112 + key - Qt::Key_F1);
    }
    // clang-format off
    switch (key) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as a key of its own; the shift itself is seen through ShiftStateOf.
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        default: return 0;
    }
    // clang-format on
}

// Each modifier adds its own bit, so Shift with Ctrl gives 1 + 4 = 5. ssLeft is not set here.
TShiftState ShiftStateOf(const QInputEvent& event) {
    TShiftState state;
    const auto modifiers = event.modifiers();
    if (modifiers & Qt::ShiftModifier) {
        state.flags |= ssShift;
    }
    if (modifiers & Qt::AltModifier) {
        state.flags |= ssAlt;
    }
    if (modifiers & Qt::ControlModifier) {
        state.flags |= ssCtrl;
    }
    return state;
}
