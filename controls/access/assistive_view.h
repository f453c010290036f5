// SPDX-License-Identifier: MIT
#pragma once
// What assistive technology sees of the program: every interface, the
// controls' own and Qt's, handed out behind one view that
// - reports positions in the screen's own pixels: Qt's interfaces give them in
//   device-independent pixels, and on a scaled screen a screen reader's pointer
//   would land beside the control;
// - reports the controls of every other window unavailable, unfocused and
//   without actions or edits while a modal box is up, as a disabled window's,
//   and announces that change of state when the box opens and closes;
// - gives Qt's own interfaces the name set on their widget;
// - keeps the tree consistent: a child's index in its parent is found whatever
//   the interface inside expects its parent to be;
// - answers every text question at once (Qt's default boundary search can loop).
//
// Qt 6.4: (checked with 6.4.2 and 6.8.2) the Qt internals this relies on,
// pinned by View.EveryObjectIsItsParentsChildAtItsIndex,
// View.AWidgetsInterfacesGoWithIt, Interfaces.DropDownBoxesGoByTheirNames,
// View.ExtentsAreInTheScreensPixels, View.ExtentsFollowTheWindowToAnOddScreenPixel
// and View.DialogIsUnavailableWhileTheErrorBoxIsUp:
// - QAccessible::queryAccessibleInterface files a factory's answer under its
//   object, replacing the entry that registering the interface inside made, so
//   the view stands for the widget everywhere (events, parents, children);
// - Qt's interfaces find their parent through queryAccessibleInterface, so a
//   child's parent is the parent's view;
// - QAccessibleTabBar::indexOfChild answers only for a tab whose parent() is the
//   tab bar's own interface, never its view; hence the search in indexOfChild;
// - Qt's interfaces of parts (tabs, list items) have no object, are made once
//   and kept by Qt's cache until their widget goes;
// - QAccessibleComboBox names itself by its value on Linux, ignoring the name
//   set on its widget;
// - a top-level window's platform window (QWindow::handle()) has the window's
//   client area in screen pixels as its geometry, where the window manager put
//   it; QWindow::geometry() is that rounded to device-independent pixels;
// - QGuiApplication::modalWindow() names the box already when the blocked
//   windows get QEvent::WindowBlocked, and no longer when they get
//   QEvent::WindowUnblocked.
#include <QAccessible>
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;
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

namespace AssistiveView {

// The interface assistive technology gets for a widget: `own` when the library
// provides one (nullptr otherwise, and Qt's own serves), behind the view.
// Called from an accessibility factory.
QAccessibleInterface* Wrap(QObject* object, QAccessibleInterface* own);

// A part of a control (one with no widget of its own) behind the same view;
// the part must be registered with Qt already.
QAccessibleInterface* WrapPart(QAccessibleInterface* part);

// Puts Qt's own interfaces behind the view too, for every widget that has no
// interface of the library's. Installed before any control installs its
// factory, so that Qt asks the controls' factories first.
void InstallFactory();

// Whether a modal box other than the widget's own window is up: its input,
// and what assistive technology asks of it, wait until the box is closed.
bool HeldByModal(const QWidget* widget);

// The interface inside a view, or the interface itself.
QAccessibleInterface* Unwrap(QAccessibleInterface* iface);

// The stretch of `text` of the given kind that holds `offset` (0 to the
// text's length), or the one just before or after it; empty, with -1 for both
// ends, where there is none. Qt's own answer loops for ever on some offsets
// (the end of a field, any offset of a read-only one); this one always ends.
enum class Stretch { At, Before, After };
QString TextStretch(const QString& text, QAccessible::TextBoundaryType boundary, int offset,
                    Stretch which, int* start, int* end);

// A field's text as it is read out. A NUL cannot travel over the desktop's
// accessibility bus and would cut the text short there, so it reads as the
// replacement character, one for one: offsets and the count stay the text's.
QString ReadableText(const QString& text);

}  // namespace AssistiveView
