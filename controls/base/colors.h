// SPDX-License-Identifier: MIT
#pragma once
// Colours as the dialog names them: fixed RGB values stored $00BBGGRR, and system
// colours (high byte $FF, low byte the system colour index) that follow the scheme.
#include <cstdint>

using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clActiveCaption = 0xFF000002;
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clWindowFrame = 0xFF000006;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clHighlight = 0xFF00000D;
constexpr TColor clHighlightText = 0xFF00000E;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clBtnShadow = 0xFF000010;
constexpr TColor clGrayText = 0xFF000011;
constexpr TColor clBtnText = 0xFF000012;
constexpr TColor clBtnHighlight = 0xFF000014;

// Red, green and blue of a colour under the classic scheme.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
Rgb ColorToRgb(TColor color);
