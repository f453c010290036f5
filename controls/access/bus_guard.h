// SPDX-License-Identifier: MIT
#pragma once
// The accessibility bus is open to every program of the session, and Qt's
// AT-SPI bridge trusts what arrives on it: a call with fewer arguments than its
// signature, an interface the object does not have, a cell that is not there or
// a range to the end of int's numbers crash or freeze the program inside Qt.
// The guard stands in front of the bridge and takes every call first: it
// answers the malformed ones with a D-Bus error, answers itself the few the
// bridge cannot answer safely, and hands the rest on unchanged.
//
// Qt 6.4: the Qt internals this relies on, checked with Qt 6.4.2 (the guard
// also knows the calls later bridges answer); pinned by accessibility.hostile
// and Guard.RefusesWhatTheBridgeWouldMisread:
// - the bridge connects to the accessibility bus as the connection named
//   "a11y" and registers one virtual object for the whole tree of paths under
//   /org/a11y/atspi/accessible, right after it turns accessibility on;
// - QDBusConnection::objectRegisteredAt hands out that virtual object;
// - the bridge finds an object by the number of its QAccessible::Id, the last
//   part of the path, or the application at .../accessible/root; any
//   registered interface answers, not only those the tree hands out.
#include <QString>

class QDBusMessage;

namespace BusGuard {

// Puts the guard in front of Qt's bridge whenever the bridge comes up, now or
// once assistive technology turns up later. Called once, after the application.
void Install();

// The D-Bus error a call gets in place of reaching the bridge, or nothing
// where the guard hands it on (tests build calls and ask).
QString Refusal(const QDBusMessage& message);

}  // namespace BusGuard
