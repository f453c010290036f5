// SPDX-License-Identifier: MIT
#pragma once
// What the program tells a Wayland compositor beyond what Qt's platform says:
// each call does nothing on other platforms, before the window's shell surface
// exists, or where the compositor lacks the protocol.
class QSize;
class QWidget;
class QWindow;

namespace WaylandShell {

// True under Qt's Wayland platform.
bool Active();

// When a declaration takes effect: with the window's next frame, or at once
// (a commit of its surface with nothing new drawn).
enum class Apply { WithNextFrame, Now };

// Declares size as the window's largest (Qt declares none, so that the window
// can still take a size the compositor forces on it).
void DeclareMaximumSize(QWindow* window, const QSize& size, Apply when = Apply::WithNextFrame);

// Shows the window anew, as a new window to the compositor, which puts it in
// front with the focus where it gives none to a window that asks (sway); what
// the window shows and its state stay.
void Remap(QWindow* window);

// Marks the window, from its first frame on, as a modal dialog of its parent
// where Qt does not and the compositor offers GTK's shell protocol: mutter,
// GNOME's compositor, centres such a dialog over its parent, which a parent
// alone does not make it do.
void DeclareModal(QWidget* window);

// Ends the process with status once the requests made so far are sent, without
// the platform's own teardown; returns only where Wayland is not in use.
void EndProcess(int status);

// Gives the window's toplevel an empty title: Qt gives one with an empty
// title the application's name.
void ClearTitle(QWindow* window);

}  // namespace WaylandShell
