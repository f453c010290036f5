// SPDX-License-Identifier: MIT
#pragma once
// A window's first frame: a compositor knows a Wayland toplevel only once Qt
// has shown it, and places and names it at that frame; X11 windows are named
// by then too. Header only, so that the Wayland requests need no other unit.
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <utility>

// Calls action once, with the window's handle, at the first expose of the
// widget's window after it is shown. The watch goes with the widget.
class FirstFrame : public QObject {
public:
    FirstFrame(QWidget* window, std::function<void(QWindow*)> action)
        : QObject(window), window_(window), action_(std::move(action)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show && !watching_) {
            if (QWindow* handle = window_->windowHandle()) {
                handle->installEventFilter(this);
                watching_ = true;
            }
        } else if (watched != window_ && event->type() == QEvent::Expose && !done_) {
            done_ = true;
            action_(static_cast<QWindow*>(watched));
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void(QWindow*)> action_;
    bool watching_ = false;
    bool done_ = false;
};
