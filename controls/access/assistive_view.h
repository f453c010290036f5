// SPDX-License-Identifier: MIT
#pragma once
// What assistive technology sees of the program: every interface, the
// controls' own and Qt's, handed out behind one view that
// - reports positions in the screen's own pixels (see screen_pixels.h): Qt's
//   interfaces give them in device-independent pixels, and on a scaled screen a
//   screen reader's pointer would land beside the control;
// - reports the controls of every other window unavailable, unfocused and
//   without actions or edits while a modal box is up, as a disabled window's,
//   and announces that change of state when the box opens and closes;
// - gives Qt's own interfaces the name set on their widget;
// - keeps the tree consistent: a child's index in its parent is found whatever
//   the interface inside expects its parent to be;
// - answers every text question at once (Qt's default boundary search can
//   loop; see text_boundaries.h).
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
// - QGuiApplication::modalWindow() names the box already when the blocked
//   windows get QEvent::WindowBlocked, and no longer when they get
//   QEvent::WindowUnblocked.
#include <QAccessible>

class QObject;
class QWidget;

namespace AssistiveView {

// The interface assistive technology gets for a widget: `own` when the library
// provides one (nullptr otherwise, and Qt's own serves), behind the view.
// Called from an accessibility factory (see interface_factory.h).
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

}  // namespace AssistiveView
