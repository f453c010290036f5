// SPDX-License-Identifier: MIT
#include "controls/base/colors.h"

namespace {

// The classic Windows scheme, which the dialog was drawn for.
Rgb SystemColor(int index) {
    switch (index) {
        case 2:   // active caption
        case 13:  // highlight
            return {10, 36, 106};
        case 5:   // window
        case 14:  // highlight text
        case 20:  // 3D highlight
            return {255, 255, 255};
        case 15:  // button face
            return {212, 208, 200};
        case 16:  // button shadow
        case 17:  // grey text
            return {128, 128, 128};
        default:  // window frame, window text, button text and the rest
            return {0, 0, 0};
    }
}

}  // namespace

Rgb ColorToRgb(TColor color) {
    if ((color & 0xFF000000u) != 0) {
        return SystemColor(static_cast<int>(color & 0xFFu));
    }
    return {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
            static_cast<int>((color >> 16) & 0xFF)};
}
