// SPDX-License-Identifier: MIT
#pragma once
// The classic frames: the two-pixel edges of buttons and sunken fields, the
// group box's etched line, plain and shaded rectangles. At a fractional
// screen scale they are laid on the screen's pixels, the rectangle scaled and
// rounded on all four sides. Qt 6.8 truncates the width and height there, so
// a frame of odd size ends a pixel early; the program draws them itself on
// every release, with Qt 6.4's rounding.
#include <QRect>

class QBrush;
class QColor;
class QPainter;
class QPalette;
class QStyle;

namespace FrameStyle {

// Two pixels of edge: raised, light above and left, shadow below and right
// (sunken the other way round); the inside filled with fill if given.
void WinButton(QPainter& painter, const QRect& rect, const QPalette& palette, bool sunken,
               const QBrush* fill = nullptr);
// The same edge in the shades of a field: dark and shadow outside the light.
void WinPanel(QPainter& painter, const QRect& rect, const QPalette& palette, bool sunken,
              const QBrush* fill = nullptr);
// An etched rectangle of lineWidth pixels each side with a middle line of
// midLineWidth pixels between.
void ShadeRect(QPainter& painter, const QRect& rect, const QPalette& palette, bool sunken,
               int lineWidth = 1, int midLineWidth = 0, const QBrush* fill = nullptr);
// A bevelled panel of lineWidth pixels.
void ShadePanel(QPainter& painter, const QRect& rect, const QPalette& palette, bool sunken,
                int lineWidth = 1, const QBrush* fill = nullptr);
// A rectangle of lineWidth pixels in one colour.
void PlainRect(QPainter& painter, const QRect& rect, const QColor& colour, int lineWidth = 1,
               const QBrush* fill = nullptr);

// A new Windows style drawing its frames with these; the caller owns it.
QStyle* CreateWindowsStyle();
// Whether style is one made by CreateWindowsStyle.
bool IsFrameStyle(const QStyle* style);

}  // namespace FrameStyle
