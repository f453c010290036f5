// SPDX-License-Identifier: MIT
#pragma once
// The title bar a window draws itself where the window system leaves that to
// the program (a Wayland compositor without server-side decorations): icon,
// caption and a close button, in the classic look. It offers no minimise,
// maximise or resize, since the dialog has a fixed size (controls/window/fixed_size.h
// keeps it); dragging it moves the window.
class QWidget;

namespace TitleBar {

// Height of the bar in device-independent pixels.
constexpr int kHeight = 18;

// Gives the window its own bar where the program draws title bars (on Wayland,
// where Qt's decoration offers maximise and minimise whatever the window's
// flags), making it frameless; the window owns the bar. Returns the height the
// bar takes at the top of the window: 0 where the window system draws the frame.
int Attach(QWidget* window);

}  // namespace TitleBar
