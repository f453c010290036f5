// SPDX-License-Identifier: MIT
#include "controls/access/screen_pixels.h"

#include <qpa/qplatformwindow.h>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace {

// A point from which device-independent and screen pixels are scaled: the
// top-left corner of a window's client area in both. The window manager may put
// a window at any screen pixel, and Qt rounds its position to the nearest
// device-independent pixel; scaled from the screen's corner (which Qt keeps
// the same in both), whatever the window draws would be reported up to a
// pixel beside where it is.
struct Origin {
    QPoint logical;
    QPoint native;
    qreal ratio = 1.0;
};

const QWindow* TopLevel(const QWindow* window) {
    while (window != nullptr && window->parent() != nullptr) {
        window = window->parent();
    }
    return window;
}

QScreen* ScreenOfLogical(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

Origin OriginOfScreen(const QScreen* screen) {
    if (screen == nullptr) {
        return {};
    }
    return {screen->geometry().topLeft(), screen->geometry().topLeft(), screen->devicePixelRatio()};
}

Origin OriginOfWindow(const QWindow* window) {
    return {window->geometry().topLeft(), window->handle()->geometry().topLeft(),
            window->devicePixelRatio()};
}

bool Shown(const QWindow* window) {
    return window != nullptr && window->isVisible() && window->handle() != nullptr;
}

// The window the point (device-independent) lies in, else its screen.
Origin OriginOf(const QWindow* window, const QPoint& point) {
    window = TopLevel(window);
    if (Shown(window)) {
        return OriginOfWindow(window);
    }
    for (const QWindow* candidate : QGuiApplication::topLevelWindows()) {
        if (Shown(candidate) && candidate->geometry().contains(point)) {
            return OriginOfWindow(candidate);
        }
    }
    return OriginOfScreen(ScreenOfLogical(point));
}

// The window the point (in screen pixels) lies in, else its screen.
Origin OriginOfNative(const QPoint& point) {
    for (const QWindow* candidate : QGuiApplication::topLevelWindows()) {
        if (Shown(candidate) && candidate->handle()->geometry().contains(point)) {
            return OriginOfWindow(candidate);
        }
    }
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const QRect native(logical.topLeft(), logical.size() * screen->devicePixelRatio());
        if (native.contains(point)) {
            return OriginOfScreen(screen);
        }
    }
    return OriginOfScreen(QGuiApplication::primaryScreen());
}

// A device-independent point in screen pixels, scaled from the origin.
QPoint Scaled(const Origin& origin, const QPoint& point) {
    const QPoint from = point - origin.logical;
    return origin.native + QPoint(static_cast<int>(std::lround(from.x() * origin.ratio)),
                                  static_cast<int>(std::lround(from.y() * origin.ratio)));
}

}  // namespace

namespace ScreenPixels {

QRect FromLogical(const QRect& global, const QWindow* window) {
    if (global.isEmpty()) {
        return global;
    }
    const Origin origin = OriginOf(window, global.center());
    if (origin.ratio == 1.0) {
        return global;
    }
    const QPoint topLeft = Scaled(origin, global.topLeft());
    const QPoint end = Scaled(origin, global.topLeft() + QPoint(global.width(), global.height()));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

QPoint ToLogical(const QPoint& point, const QWindow* window) {
    const QWindow* top = TopLevel(window);
    const Origin origin = Shown(top) ? OriginOfWindow(top) : OriginOfNative(point);
    if (origin.ratio == 1.0) {
        return point;
    }
    const QPoint from = point - origin.native;
    return origin.logical + QPoint(static_cast<int>(std::floor(from.x() / origin.ratio)),
                                   static_cast<int>(std::floor(from.y() / origin.ratio)));
}

}  // namespace ScreenPixels
