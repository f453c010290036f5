// SPDX-License-Identifier: MIT
#pragma once
// How a control gives its widget the library's own interface: a factory that
// knows the widget's class and builds the interface behind the view.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QObject>
#include <QString>

#include "controls/access/assistive_view.h"

namespace Accessibility {

// Qt asks every factory for each object; this one answers only for a
// `Widget`, with an `Interface` made from it, and leaves the rest to the next.
template <class Widget, class Interface>
QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
    auto* widget = dynamic_cast<Widget*>(object);
    return widget != nullptr ? AssistiveView::Wrap(object, new Interface(widget)) : nullptr;
}

// Every `Widget` gets an `Interface`. Qt keeps a factory only once, so each
// control made may install it again.
template <class Widget, class Interface>
void InstallInterface() {
    QAccessible::installFactory(&MakeInterface<Widget, Interface>);
}

// Qt's interface of a plain widget, in the role the control plays.
template <QAccessible::Role Role>
class InRole : public QAccessibleWidget {
public:
    explicit InRole(QWidget* widget) : QAccessibleWidget(widget, Role) {}
};

}  // namespace Accessibility
