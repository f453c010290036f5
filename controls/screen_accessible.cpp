// SPDX-License-Identifier: MIT
#include "controls/screen_accessible.h"

#include <QAccessibleInterface>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <map>
#include <utility>

namespace {

// Qt keeps a screen's top-left corner the same in both coordinate systems and
// scales everything else from there.
QScreen* ScreenOfLogical(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

QScreen* ScreenOfNative(const QPoint& point) {
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        const QRect native(logical.topLeft(), logical.size() * ratio);
        if (native.contains(point)) {
            return screen;
        }
    }
    return QGuiApplication::primaryScreen();
}

int Scale(int value, int origin, qreal ratio) {
    return origin + static_cast<int>(std::lround((value - origin) * ratio));
}

// The interface of a widget or of a part of one, reporting screen pixels. It
// refers to the interface inside by id, since Qt may release a part's interface.
// While a modal box is up, the program's other windows take no input: their
// controls report themselves unavailable, as the controls of a disabled window
// do, and offer no action or edit until the box is closed.
class ScreenAccessible : public QAccessibleInterface {
public:
    explicit ScreenAccessible(QAccessibleInterface* inner) : inner_(QAccessible::uniqueId(inner)) {}

    ~ScreenAccessible() override {
        for (const auto& [inner, wrapper] : parts_) {
            QAccessible::deleteAccessibleInterface(wrapper);
        }
    }

    QAccessibleInterface* Inner() const { return QAccessible::accessibleInterface(inner_); }

    bool isValid() const override { return Inner() != nullptr && Inner()->isValid(); }
    QObject* object() const override { return Inner() != nullptr ? Inner()->object() : nullptr; }
    QWindow* window() const override { return Inner() != nullptr ? Inner()->window() : nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return Inner() != nullptr ? Inner()->relations(match)
                                  : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
    }
    QAccessibleInterface* focusChild() const override {
        return Inner() != nullptr ? Outer(Inner()->focusChild()) : nullptr;
    }
    // Asked in screen pixels, answered from the children's screen rectangles.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = childCount() - 1; i >= 0; --i) {
            QAccessibleInterface* candidate = child(i);
            if (candidate != nullptr && candidate->isValid() && candidate->rect().contains(x, y)) {
                return candidate;
            }
        }
        return nullptr;
    }
    QAccessibleInterface* parent() const override {
        return Inner() != nullptr ? Inner()->parent() : nullptr;
    }
    QAccessibleInterface* child(int index) const override {
        return Inner() != nullptr ? Outer(Inner()->child(index)) : nullptr;
    }
    int childCount() const override { return Inner() != nullptr ? Inner()->childCount() : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Qt's interfaces know their parts only by their own pointers.
        return Inner() != nullptr ? Inner()->indexOfChild(ScreenPixels::Unwrap(
                                        const_cast<QAccessibleInterface*>(child)))
                                  : -1;
    }
    QString text(QAccessible::Text t) const override {
        return Inner() != nullptr ? Inner()->text(t) : QString();
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (Inner() != nullptr && !Blocked()) {
            Inner()->setText(t, text);
        }
    }
    QRect rect() const override {
        if (Inner() == nullptr) {
            return QRect();
        }
        if (dynamic_cast<ScreenPixels::Native*>(Inner()) != nullptr) {
            return Inner()->rect();
        }
        return ScreenPixels::FromLogical(Inner()->rect());
    }
    QAccessible::Role role() const override {
        return Inner() != nullptr ? Inner()->role() : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (Inner() == nullptr) {
            state.invalid = true;
            return state;
        }
        state = Inner()->state();
        if (Blocked()) {
            state.disabled = true;
            state.focusable = false;
        }
        return state;
    }
    QColor foregroundColor() const override {
        return Inner() != nullptr ? Inner()->foregroundColor() : QColor();
    }
    QColor backgroundColor() const override {
        return Inner() != nullptr ? Inner()->backgroundColor() : QColor();
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (Inner() == nullptr || (Blocked() && (type == QAccessible::ActionInterface ||
                                                 type == QAccessible::EditableTextInterface))) {
            return nullptr;
        }
        return Inner()->interface_cast(type);
    }

private:
    bool Blocked() const {
        const QWindow* modal = QGuiApplication::modalWindow();
        return modal != nullptr && window() != modal;
    }

    // A widget child comes wrapped from the factory already; a part (a tab, a
    // calendar cell) is wrapped here once.
    QAccessibleInterface* Outer(QAccessibleInterface* iface) const {
        if (iface == nullptr || iface->object() != nullptr ||
            dynamic_cast<ScreenAccessible*>(iface) != nullptr) {
            return iface;
        }
        const QAccessible::Id inner = QAccessible::uniqueId(iface);
        auto found = parts_.find(inner);
        if (found == parts_.end()) {
            found =
                parts_
                    .emplace(inner,
                             QAccessible::registerAccessibleInterface(new ScreenAccessible(iface)))
                    .first;
        }
        return QAccessible::accessibleInterface(found->second);
    }

    QAccessible::Id inner_;
    mutable std::map<QAccessible::Id, QAccessible::Id> parts_;
};

// The widget for which Qt's own factory is being asked, for a wrapper to go around.
const QObject* g_askingQtFor = nullptr;

}  // namespace

namespace ScreenPixels {

QRect FromLogical(const QRect& global) {
    if (global.isEmpty()) {
        return global;
    }
    QScreen* screen = ScreenOfLogical(global.center());
    const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    if (ratio == 1.0) {
        return global;
    }
    const QPoint origin = screen->geometry().topLeft();
    const int left = Scale(global.left(), origin.x(), ratio);
    const int top = Scale(global.top(), origin.y(), ratio);
    const int right = Scale(global.left() + global.width(), origin.x(), ratio);
    const int bottom = Scale(global.top() + global.height(), origin.y(), ratio);
    return QRect(left, top, right - left, bottom - top);
}

QPoint ToLogical(const QPoint& point) {
    QScreen* screen = ScreenOfNative(point);
    const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    if (ratio == 1.0) {
        return point;
    }
    const QPoint origin = screen->geometry().topLeft();
    return origin + QPoint(static_cast<int>(std::floor((point.x() - origin.x()) / ratio)),
                           static_cast<int>(std::floor((point.y() - origin.y()) / ratio)));
}

QAccessibleInterface* Wrap(QObject* object, QAccessibleInterface* own) {
    if (object == g_askingQtFor || qobject_cast<QWidget*>(object) == nullptr) {
        return own;
    }
    QAccessibleInterface* inner = own;
    if (inner == nullptr) {
        // Qt's factory answers this query and files its interface under the
        // widget; the wrapper returned from here takes the widget's place.
        const QObject* outer = std::exchange(g_askingQtFor, object);
        inner = QAccessible::queryAccessibleInterface(object);
        g_askingQtFor = outer;
        if (inner == nullptr) {
            return nullptr;
        }
    } else {
        QAccessible::registerAccessibleInterface(inner);
    }
    return new ScreenAccessible(inner);
}

void InstallFactory() {
    QAccessible::installFactory(
        [](const QString&, QObject* object) { return Wrap(object, nullptr); });
}

QAccessibleInterface* WrapPart(QAccessibleInterface* part) {
    return new ScreenAccessible(part);
}

QAccessibleInterface* Unwrap(QAccessibleInterface* iface) {
    if (auto* wrapper = dynamic_cast<ScreenAccessible*>(iface)) {
        return wrapper->Inner();
    }
    return iface;
}

}  // namespace ScreenPixels
