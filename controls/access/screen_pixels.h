// SPDX-License-Identifier: MIT
#pragma once
// Positions in the screen's own pixels, as assistive technology takes them,
// and back: Qt lays out in device-independent pixels, and on a scaled screen
// a reader's pointer would land beside what it points at. Each point is scaled
// from the corner of the window it lies in, where the window manager put it.
//
// Qt 6.4: (checked with 6.4.2 and 6.8.2) the Qt internal this relies on,
// pinned by View.ExtentsFollowTheWindowToAnOddScreenPixel in
// tests/accessibility/view_test.cpp:
// - a top-level window's platform window (QWindow::handle()) has the window's
//   client area in screen pixels as its geometry, where the window manager put
//   it; QWindow::geometry() is that rounded to device-independent pixels.
#include <QPoint>
#include <QRect>

class QWindow;

namespace ScreenPixels {

// A global rectangle in device-independent pixels, in the pixels of its screen,
// as drawn in `window` (by default the window it lies in).
QRect FromLogical(const QRect& global, const QWindow* window = nullptr);
// A point in screen pixels, in device-independent global coordinates of
// `window` (by default the window it lies in).
QPoint ToLogical(const QPoint& screen, const QWindow* window = nullptr);

// Marks an interface whose rectangles are in screen pixels already, so that
// its view leaves them as they are.
class Native {
public:
    virtual ~Native() = default;
};

}  // namespace ScreenPixels
