// SPDX-License-Identifier: MIT
#include "controls/window/window_title.h"

#include <xcb/xcb.h>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>

#include "controls/window/first_frame.h"
#include "controls/window/wayland_shell.h"

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// Qt writes the application's name into _NET_WM_NAME for an empty title
// when it creates the window; it writes WM_NAME as the title is.
void EmptyX11Title(QWindow* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t name = Atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
    if (name == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, name, utf8, 8, 0, "");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, "");
    xcb_flush(connection);
}

// Qt names the window when it creates it (X11) or when it first shows it
// (Wayland, where the toplevel exists only then); both are done by the
// window's first frame, and again after a new title.
void ApplyEmptyTitle(QWidget* window) {
    QWindow* handle = window->windowHandle();
    if (!window->windowTitle().isEmpty() || handle == nullptr || handle->handle() == nullptr) {
        return;
    }
    if (WaylandShell::Active()) {
        WaylandShell::ClearTitle(handle);
    } else if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        EmptyX11Title(handle);
    }
}

class TitleChangeWatch : public QObject {
public:
    explicit TitleChangeWatch(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WindowTitleChange) {
            ApplyEmptyTitle(window_);
        }
        return false;
    }

private:
    QWidget* window_;
};

}  // namespace

namespace WindowTitle {

void KeepEmpty(QWidget* window) {
    new TitleChangeWatch(window);
    new FirstFrame(window, [window](QWindow*) { ApplyEmptyTitle(window); });
}

}  // namespace WindowTitle
