// SPDX-License-Identifier: MIT
#pragma once
// The dialog and its error box have one size, whatever the window system asks.
// On X11 the window manager is told so and keeps to it; a full-screen or
// maximised state it puts the window in all the same is asked back at once, so
// that it stops treating the window as such. A Wayland compositor is
// told too (minimum = maximum size), which makes a tiling one float the window
// and the others offer no maximise. A full-screen or any other size it still
// sends is answered at the window's own size before anything is drawn; only a
// maximised size, which the protocol obliges a client to take, is taken: the
// window shows the dialog at its own size centred in a transparent rest and
// asks to be restored. Every configure is committed, so that the compositor
// learns that the window has left a state it was asked to leave. Where the
// compositor keeps that size (a kiosk) the dialog stays centred.
#include <QRect>
#include <QSize>

class QWidget;

namespace FixedSize {

// Keeps window at size from now on; an empty size means the size the window
// has when it is first shown (a message box sizes itself then). On Wayland it
// must be called before the window is shown.
void Keep(QWidget* window, QSize size = QSize());

// Where the dialog stands inside window: the whole window, or its own size
// centred in a larger one that a compositor has imposed.
QRect Plate(const QWidget* window);

}  // namespace FixedSize
