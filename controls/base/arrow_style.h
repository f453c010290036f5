// SPDX-License-Identifier: MIT
#pragma once
// The classic arrows (the drop-down box's, its list's scroll bar's): a solid
// triangle whose rows shrink by a pixel each side, 7/5/3/1 pixels wide on the
// dialog's box, drawn at the screen's own pixels. Qt's styles draw these
// differently from one release to the next (Qt 6.8 draws rows of even
// width, a pixel wider), so the program draws them itself on every release.
#include <QStyle>

class QPainter;
class QStyleOption;

namespace ArrowStyle {

// Draws the arrow element (PE_IndicatorArrowUp/Down/Left/Right) centred in
// option's rectangle; style gives the shift of a pressed button.
void Draw(QStyle::PrimitiveElement element, const QStyleOption& option, QPainter& painter,
          const QStyle& style);

// The application's style with these arrows, for the widgets that show them;
// one for the whole program, never deleted (a widget may hold it to its end).
QStyle* Shared();

}  // namespace ArrowStyle
