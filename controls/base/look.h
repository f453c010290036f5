// SPDX-License-Identifier: MIT
#pragma once
// The classic look shared by all controls: palette, font and text metrics.
#include <QColor>
#include <QFont>
#include <QPalette>

#include "controls/base/colors.h"

QColor ToQColor(TColor color);
// The dialog font: one face at an 11-pixel character height, drawn crisp.
QFont DialogFont(bool underline = false);
// The classic scheme for the whole application.
QPalette ClassicPalette();
// Sets a role for the active and inactive states, leaving the disabled look alone.
void SetEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color);
// Height of one line of dialog text.
constexpr int kTextHeight = 13;

// The font's ascent and descent in pixels as its design gives them (its hhea
// table), unrounded: Qt 6.4's metrics for a hinted font, where Qt 6.8 rounds
// each to whole pixels. Zero where the font has no such table.
struct DesignMetrics {
    double ascent = 0;
    double descent = 0;
};
DesignMetrics FontDesignMetrics(const QFont& font);
