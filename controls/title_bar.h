// SPDX-License-Identifier: MIT
#pragma once
// The title bar a form draws itself where the window system leaves that to the
// program (a Wayland compositor without server-side decorations): icon, caption
// and a close button, in the classic look. It offers no minimise, maximise or
// resize, since the dialog has a fixed size; dragging it moves the window.
class QSize;
class QWidget;

namespace TitleBar {

// Height of the bar in device-independent pixels.
constexpr int kHeight = 18;

// True where the program's windows draw their own title bars: on Wayland, where
// Qt's decoration offers maximise and minimise whatever the window's flags, and
// a maximised configure that a fixed-size window cannot obey ends the
// connection. The bar looks the same on every compositor.
bool Drawn();

// Creates the bar along the top edge of the window; the window owns it. The
// window must be frameless.
QWidget* Create(QWidget* window);

// Holds a window with a bar at its own size whatever the compositor asks: a
// maximised or full-screen size is obeyed, as the protocol demands, and the
// window asks at once to be restored; a size imposed otherwise is undone.
void KeepSize(QWidget* window, const QSize& size);

}  // namespace TitleBar
