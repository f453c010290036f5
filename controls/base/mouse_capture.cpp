// SPDX-License-Identifier: MIT
#include "controls/base/mouse_capture.h"

#include <QApplication>
#include <QWidget>

namespace {
// One capture is held at a time: Set replaces it, Release clears it only for its current owner.
const void* g_owner = nullptr;
std::function<void()> g_cancel;
}  // namespace

namespace MouseCapture {

void Set(const void* owner, std::function<void()> cancel) {
    g_owner = owner;
    g_cancel = std::move(cancel);
}

void Release(const void* owner) {
    if (g_owner == owner) {
        g_owner = nullptr;
        g_cancel = nullptr;
    }
}

void Cancel() {
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    // Taken out and cleared before the call, so a capture set by the callback itself is kept.
    auto cancel = std::move(g_cancel);
    g_owner = nullptr;
    g_cancel = nullptr;
    if (cancel) {
        cancel();
    }
}

}  // namespace MouseCapture
