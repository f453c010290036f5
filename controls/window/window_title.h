// SPDX-License-Identifier: MIT
#pragma once
// A window's title as the window system shows it: Qt puts the application's
// name in the place of an empty title; an empty one is kept empty here.
class QWidget;

namespace WindowTitle {

// From the window's first frame on, the window system gets the window's
// title even when it is empty (X11's _NET_WM_NAME, Wayland's toplevel title).
void KeepEmpty(QWidget* window);

}  // namespace WindowTitle
