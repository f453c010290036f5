// SPDX-License-Identifier: MIT
#pragma once
// Assistive technology reads positions in the screen's own pixels, while Qt's
// accessible interfaces give them in device-independent pixels; on a scaled
// screen the two differ by the scale factor, and a screen reader's pointer
// would land beside the control. This maps between the two and wraps every
// widget's interface so that it reports screen pixels, and reports the
// program's controls unavailable while a modal box is up.
#include <QPoint>
#include <QRect>

class QAccessibleInterface;
class QObject;
class QString;

namespace ScreenPixels {

// A global rectangle in device-independent pixels, in the pixels of its screen.
QRect FromLogical(const QRect& global);
// A point in screen pixels, in device-independent global coordinates.
QPoint ToLogical(const QPoint& screen);

// Marks an interface whose rectangles are in screen pixels already, so that
// its wrapper leaves them as they are.
class Native {
public:
    virtual ~Native() = default;
};

// The interface assistive technology gets for a widget: `own` when the library
// provides one (nullptr otherwise, and Qt's own serves), wrapped so that it
// reports screen pixels and the modal state. Called from an accessibility factory.
QAccessibleInterface* Wrap(QObject* object, QAccessibleInterface* own);

// A part of a control (one with no widget of its own) behind the same wrapper;
// the part must be registered with Qt already.
QAccessibleInterface* WrapPart(QAccessibleInterface* part);

// Puts Qt's own interfaces behind the wrapper too, for every widget that has no
// interface of the library's. Installed before any control installs its
// factory, so that Qt asks the controls' factories first.
void InstallFactory();

// The interface inside a wrapper, or the interface itself.
QAccessibleInterface* Unwrap(QAccessibleInterface* iface);

}  // namespace ScreenPixels
