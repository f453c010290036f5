// SPDX-License-Identifier: MIT
#include "controls/window/wayland_shell.h"

#include "controls/window/first_frame.h"

#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>
#include <wayland-client.h>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QSize>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// xdg_toplevel's requests, by their numbers in the xdg-shell protocol.
constexpr uint32_t kSetTitle = 2;
constexpr uint32_t kSetMaxSize = 7;

// GTK's shell protocol (gtk_shell1 and gtk_surface1), as far as the program
// uses it: the interfaces are described here, since no Debian package ships a
// client header for them. Only the messages of version 1 are sent or taken.
extern const wl_interface kGtkSurface;

const wl_interface* kGetSurfaceTypes[] = {&kGtkSurface, &wl_surface_interface};
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

const wl_message kGtkShellRequests[] = {
    {"get_gtk_surface", "no", kGetSurfaceTypes},
    {"set_startup_id", "?s", kNoTypes},
    {"system_bell", "?o", kNoTypes},
};
const wl_message kGtkShellEvents[] = {
    {"capabilities", "u", kNoTypes},
};
const wl_interface kGtkShell = {"gtk_shell1", 1, 3, kGtkShellRequests, 1, kGtkShellEvents};

const wl_message kGtkSurfaceRequests[] = {
    {"set_dbus_properties", "?s?s?s?s?s?s", kNoTypes},
    {"set_modal", "", kNoTypes},
    {"unset_modal", "", kNoTypes},
};
const wl_message kGtkSurfaceEvents[] = {
    {"configure", "a", kNoTypes},
};
const wl_interface kGtkSurface = {"gtk_surface1", 1, 3, kGtkSurfaceRequests, 1, kGtkSurfaceEvents};

constexpr uint32_t kGetGtkSurface = 0;
constexpr uint32_t kSetModal = 1;

void* Resource(const char* name, QWindow* window) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr) {
        return nullptr;
    }
    return window == nullptr ? native->nativeResourceForIntegration(name)
                             : native->nativeResourceForWindow(name, window);
}

// What the compositor offers of what the program looks for, found once on
// first use.
struct Globals {
    // gtk_shell1, bound; null where there is none.
    wl_proxy* gtkShell = nullptr;
    // Whether it offers xdg_wm_dialog_v1 (bound by Qt where Qt knows it).
    bool dialogWm = false;
};

const Globals& Compositor() {
    static const Globals globals = [] {
        Globals found;
        auto* display = static_cast<wl_display*>(Resource("wl_display", nullptr));
        if (display == nullptr) {
            return found;
        }
        // A queue of our own for the registry, so that the round trip takes
        // nothing from Qt's.
        wl_event_queue* queue = wl_display_create_queue(display);
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
        wl_registry* registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        static const wl_registry_listener listener = {
            [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
                auto* found = static_cast<Globals*>(data);
                if (std::strcmp(interface, "xdg_wm_dialog_v1") == 0) {
                    found->dialogWm = true;
                } else if (found->gtkShell == nullptr &&
                           std::strcmp(interface, kGtkShell.name) == 0) {
                    found->gtkShell =
                        static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kGtkShell, 1));
                    // Its events go to Qt's queue, which drops them: none is needed.
                    wl_proxy_set_queue(found->gtkShell, nullptr);
                }
            },
            [](void*, wl_registry*, uint32_t) {},
        };
        wl_registry_add_listener(registry, &listener, &found);
        wl_display_roundtrip_queue(display, queue);
        wl_registry_destroy(registry);
        wl_event_queue_destroy(queue);
        return found;
    }();
    return globals;
}

// Whether Qt declares the window a modal dialog to the compositor itself: Qt
// 6.8 does, through xdg_wm_dialog_v1 where the compositor offers it, for a
// modal window with a transient parent, as it makes the window's toplevel.
bool QtDeclaresModal(QWindow* window) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return Compositor().dialogWm && window->modality() != Qt::NonModal &&
           window->transientParent() != nullptr && Resource("xdg_toplevel", window) != nullptr;
#else
    Q_UNUSED(window);
    return false;
#endif
}

// Qt 6.4: Qt declares no window a modal dialog to the compositor, and mutter
// centres a dialog over its parent only when it is declared modal; Qt 6.8
// declares it itself where the compositor offers xdg_wm_dialog_v1 (mutter 48
// and KWin 6.3 do), so GTK's protocol is taken only where Qt does not;
// pinned by e2e.wayland.mutter.error_box.
void MarkModal(QWindow* window) {
    if (QtDeclaresModal(window)) {
        return;
    }
    auto* surface = static_cast<wl_proxy*>(Resource("surface", window));
    wl_proxy* shell = Compositor().gtkShell;
    if (surface == nullptr || shell == nullptr) {
        return;
    }
    wl_proxy* gtkSurface =
        wl_proxy_marshal_flags(shell, kGetGtkSurface, &kGtkSurface, 1, 0, nullptr, surface);
    if (gtkSurface == nullptr) {
        return;
    }
    wl_proxy_marshal_flags(gtkSurface, kSetModal, nullptr, 1, 0);
    // The object lives as long as the surface; the client's side of it goes
    // with the window.
    QObject::connect(window, &QObject::destroyed, [gtkSurface] { wl_proxy_destroy(gtkSurface); });
}

}  // namespace

namespace WaylandShell {

bool Active() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void DeclareMaximumSize(QWindow* window, const QSize& size, Apply when) {
    if (!Active() || window == nullptr) {
        return;
    }
    auto* toplevel = static_cast<wl_proxy*>(Resource("xdg_toplevel", window));
    if (toplevel == nullptr) {
        return;
    }
    wl_proxy_marshal_flags(toplevel, kSetMaxSize, nullptr, wl_proxy_get_version(toplevel), 0,
                           size.width(), size.height());
    auto* surface = static_cast<wl_surface*>(Resource("surface", window));
    if (when == Apply::Now && surface != nullptr) {
        wl_surface_commit(surface);
    }
}

void ClearTitle(QWindow* window) {
    if (!Active() || window == nullptr) {
        return;
    }
    if (auto* toplevel = static_cast<wl_proxy*>(Resource("xdg_toplevel", window))) {
        wl_proxy_marshal_flags(toplevel, kSetTitle, nullptr, wl_proxy_get_version(toplevel), 0, "");
    }
}

void Remap(QWindow* window) {
    if (!Active() || window == nullptr || window->handle() == nullptr) {
        return;
    }
    // Qt 6.4: hiding the platform window alone destroys its surface and role,
    // and showing it makes new ones, while the window and its widget stay
    // shown (a dialog's modal loop goes on); pinned by e2e.wayland.sway.error_box.
    window->handle()->setVisible(false);
    window->handle()->setVisible(true);
}

void DeclareModal(QWidget* window) {
    if (Active()) {
        // One gtk_surface1 per surface: the compositor refuses a second, so
        // the window is declared once, at its first frame.
        new FirstFrame(window, MarkModal);
    }
}

void EndProcess(int status) {
    if (!Active()) {
        return;
    }
    if (auto* display = static_cast<wl_display*>(Resource("wl_display", nullptr))) {
        wl_display_flush(display);
    }
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace WaylandShell
