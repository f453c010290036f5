// SPDX-License-Identifier: MIT
#include "controls/window/fixed_size.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "controls/window/wayland_shell.h"

namespace {

constexpr Qt::WindowStates kImposed = Qt::WindowMaximized | Qt::WindowFullScreen;

// A maximised or full-screen window must show the compositor's size until
// the compositor takes that state back; asking it to is all a client may do.
void AskToLeaveImposedStates(QObject* context, QWidget* window) {
    QMetaObject::invokeMethod(
        context,
        [window] {
            QWindow* handle = window->windowHandle();
            if (handle == nullptr || !(handle->windowStates() & kImposed)) {
                return;
            }
            handle->setWindowStates(handle->windowStates() & ~kImposed);
        },
        Qt::QueuedConnection);
}

// Under X11 the window manager keeps the size; a state it puts the window in
// all the same (openbox makes a fixed window full screen, at its own size) is
// handed back, so that the window manager no longer treats it as such.
class StateKeeper : public QObject {
public:
    explicit StateKeeper(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WindowStateChange &&
            (window_->windowState() & kImposed)) {
            AskToLeaveImposedStates(this, window_);
        }
        return false;
    }

private:
    QWidget* window_;
};

// Holds a Wayland window at its size. Qt declares no largest size for it (Qt
// would refuse a forced size, and a maximised window that commits another
// size ends the connection); the largest size is declared beside Qt instead.
class Keeper : public QObject {
public:
    Keeper(QWidget* window, QSize size) : QObject(window), window_(window), own_(size) {
        // The rest around the dialog in a forced larger frame shows nothing.
        window->setAttribute(Qt::WA_TranslucentBackground);
        window->setAutoFillBackground(false);
        if (own_.isValid()) {
            Declare();
            window->resize(own_);
        }
        window->installEventFilter(this);
    }

    QSize Own() const { return own_; }

    void SetOwn(QSize size) {
        own_ = size;
        Declare();
        window_->resize(own_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_->windowHandle()) {
            // An expose that hides the window (as it closes) asks for nothing.
            if (event->type() == QEvent::Expose && window_->windowHandle()->isExposed()) {
                Exposed();
            }
            return false;
        }
        if (watched != window_) {
            return false;
        }
        switch (event->type()) {
            case QEvent::Show:
                WatchHandle();
                break;
            case QEvent::Resize:
                Resized();
                break;
            case QEvent::WindowStateChange:
                if (window_->windowState() & kImposed) {
                    AskRestore();
                }
                break;
            case QEvent::Paint:
                PaintPlate();
                break;
            case QEvent::LayoutRequest:
                // A message box fixes its size again on a new layout; the
                // window must still be able to take a forced size.
                if (own_.isValid()) {
                    const auto declare = [this] { Declare(); };
                    QMetaObject::invokeMethod(this, declare, Qt::QueuedConnection);
                }
                break;
            default:
                break;
        }
        return false;
    }

private:
    // A change of Qt's limits has Qt declare no largest size and commit that
    // at once; a window with none may be maximised, so the true largest size
    // is committed right after it.
    void Declare() {
        const QSize unlimited(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const bool changes = window_->minimumSize() != own_ || window_->maximumSize() != unlimited;
        window_->setMinimumSize(own_);
        window_->setMaximumSize(unlimited);
        if (changes) {
            WaylandShell::DeclareMaximumSize(window_->windowHandle(), own_,
                                             WaylandShell::Apply::Now);
        }
    }

    void WatchHandle() {
        QWindow* handle = window_->windowHandle();
        if (handle != nullptr && handle != watchedHandle_) {
            handle->installEventFilter(this);
            watchedHandle_ = handle;
        }
    }

    // Before each frame after a configure: the compositor learns the largest
    // size before the first frame, which is when a tiling one decides to float
    // the window, and again after anything Qt declared since. Qt has taken the
    // configured size; before anything is drawn at it, the window decides.
    void Exposed() {
        if (!own_.isValid()) {
            own_ = window_->size();
            // Qt 6.4: Qt commits a change of its limits at once, which would
            // commit the window's geometry before its first frame (mutter warns
            // it will end such a client), and draws that frame right after
            // this; pinned by e2e.wayland.mutter.error_box.
            const auto declare = [this] { Declare(); };
            QMetaObject::invokeMethod(this, declare, Qt::QueuedConnection);
        }
        QWindow* handle = window_->windowHandle();
        // The configure is acknowledged with the surface's next commit, and Qt
        // commits only what it draws: at an unchanged size, once its first
        // frame is up, nothing, and the compositor would keep the state it
        // configured (KWin keeps the window full screen after the window has
        // asked to leave it). So the window commits then at once. At any other
        // size the window draws (its own size, or a maximised one).
        const bool unchanged = handle->size() == own_ && window_->size() == own_;
        WaylandShell::DeclareMaximumSize(
            handle, own_,
            unchanged && framed_ ? WaylandShell::Apply::Now : WaylandShell::Apply::WithNextFrame);
        framed_ = true;
        if (!unchanged) {
            Settle();
        }
    }

    // Only a maximised window must show the compositor's size (until the
    // compositor takes that state back): it shows the dialog in the middle of
    // a transparent frame. A full-screen window may stay smaller, and any
    // other size is only a suggestion: the window keeps its own, and draws no
    // frame at the other. Qt 6.4: (and 6.8) Qt delivers the state a configure
    // brings before its size and its expose (it queues them in that order and
    // delivers the queue as it applies the configure), so the state read here
    // is the one that came with the size; pinned by e2e.wayland.cage.kiosk
    // (a window not seen maximised there would commit its own size where cage
    // imposes the output's).
    void Settle() {
        if (window_->windowState() & Qt::WindowMaximized) {
            imposed_ = true;
            return;
        }
        if (!imposed_) {
            window_->resize(own_);
        }
    }

    void Resized() {
        if (!own_.isValid()) {
            return;
        }
        if (window_->size() == own_) {
            imposed_ = false;
        } else {
            // Qt draws the window at its new size right after this event.
            Settle();
        }
        Shift(FixedSize::Plate(window_).topLeft());
    }

    void AskRestore() { AskToLeaveImposedStates(this, window_); }

    // Moves what the window shows to where the dialog now stands. A layout
    // would spread the children over a forced larger window: it rests while
    // the window is larger than the dialog, and the children move by hand.
    void Shift(QPoint to) {
        const QPoint by = to - shift_;
        QLayout* layout = window_->layout();
        const bool larger = window_->width() > own_.width() || window_->height() > own_.height();
        if (layout != nullptr && larger) {
            layout->setEnabled(false);
        }
        shift_ = to;
        if (!by.isNull()) {
            for (QObject* child : window_->children()) {
                auto* widget = qobject_cast<QWidget*>(child);
                if (widget != nullptr && !widget->isWindow()) {
                    widget->move(widget->pos() + by);
                }
            }
        }
        if (layout != nullptr && !larger && !layout->isEnabled()) {
            layout->setEnabled(true);
        }
    }

    void PaintPlate() {
        QPainter painter(window_);
        painter.fillRect(FixedSize::Plate(window_), window_->palette().brush(QPalette::Window));
    }

    QWidget* window_;
    QPointer<QWindow> watchedHandle_;
    QSize own_;
    QPoint shift_;
    // The compositor has maximised the window; it takes the size until that ends.
    bool imposed_ = false;
    // The window has been exposed before: Qt has drawn its first frame.
    bool framed_ = false;
};

// The keepers have no Q_OBJECT (they need no meta-object), so a window's is
// found by its C++ type.
template <class Kind>
Kind* KeeperOf(const QWidget* window) {
    for (QObject* child : window->children()) {
        if (auto* keeper = dynamic_cast<Kind*>(child)) {
            return keeper;
        }
    }
    return nullptr;
}

}  // namespace

namespace FixedSize {

void Keep(QWidget* window, QSize size) {
    if (!WaylandShell::Active()) {
        // The window manager keeps it; a message box fixes its own size.
        if (size.isValid()) {
            window->setFixedSize(size);
        }
        if (KeeperOf<StateKeeper>(window) == nullptr) {
            new StateKeeper(window);
        }
        return;
    }
    if (Keeper* keeper = KeeperOf<Keeper>(window)) {
        if (size.isValid()) {
            keeper->SetOwn(size);
        }
    } else {
        new Keeper(window, size);
    }
}

QRect Plate(const QWidget* window) {
    const Keeper* keeper = KeeperOf<Keeper>(window);
    if (keeper == nullptr || !keeper->Own().isValid()) {
        return window->rect();
    }
    const QSize own = keeper->Own();
    const QSize extra = window->size() - own;
    return QRect(QPoint(std::max(0, extra.width() / 2), std::max(0, extra.height() / 2)), own);
}

}  // namespace FixedSize
