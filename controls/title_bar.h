#pragma once
// The title bar a form draws itself where the window system leaves that to the
// program (a Wayland compositor without server-side decorations): icon, caption
// and a close button, in the classic look. It offers no minimise, maximise or
// resize, since the dialog has a fixed size; dragging it moves the window.
class QWidget;

namespace TitleBar {

// Height of the bar in device-independent pixels.
constexpr int kHeight = 18;

// Creates the bar along the top edge of the window; the window owns it.
QWidget* Create(QWidget* window);

}  // namespace TitleBar
