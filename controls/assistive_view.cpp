// SPDX-License-Identifier: MIT
#include "controls/assistive_view.h"

#include <QAccessibleInterface>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QWidget>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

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

// Where the stretches of a kind begin, from 0 to the text's length, strictly
// rising: the finder is only asked forwards and stopped at the first answer
// that does not move on, so this ends whatever the finder does.
std::vector<int> Boundaries(const QString& text, QAccessible::TextBoundaryType boundary) {
    const int length = static_cast<int>(text.size());
    std::vector<int> found{0};
    QTextBoundaryFinder::BoundaryType kind = QTextBoundaryFinder::Grapheme;
    switch (boundary) {
        case QAccessible::CharBoundary:
            kind = QTextBoundaryFinder::Grapheme;
            break;
        case QAccessible::WordBoundary:
            kind = QTextBoundaryFinder::Word;
            break;
        case QAccessible::SentenceBoundary:
            kind = QTextBoundaryFinder::Sentence;
            break;
        default:
            // A single-line field is one line and one paragraph.
            found.push_back(length);
            return found;
    }
    QTextBoundaryFinder finder(kind, text);
    for (int step = 0; step <= length; ++step) {
        const qsizetype next = finder.toNextBoundary();
        if (next <= found.back() || next > length) {
            break;
        }
        found.push_back(static_cast<int>(next));
    }
    if (found.back() != length) {
        found.push_back(length);
    }
    return found;
}

int Scale(int value, int origin, qreal ratio) {
    return origin + static_cast<int>(std::lround((value - origin) * ratio));
}

// The view of a widget or of a part of one (see the header). It refers to the
// interface inside by id, since Qt may release a part's interface. While a
// modal box is up, the program's other windows take no input: their controls
// report themselves unavailable, as the controls of a disabled window do, and
// offer no action or edit until the box is closed.
class ViewAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    explicit ViewAccessible(QAccessibleInterface* inner, bool qts = false)
        : inner_(QAccessible::uniqueId(inner)), qts_(qts) {}

    ~ViewAccessible() override {
        for (const auto& [inner, wrapper] : parts_) {
            QAccessible::deleteAccessibleInterface(wrapper);
        }
    }

    QAccessibleInterface* Inner() const { return QAccessible::accessibleInterface(inner_); }
    bool QtsOwn() const { return qts_; }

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
        if (Inner() == nullptr || child == nullptr) {
            return -1;
        }
        // Qt's interfaces know their parts only by their own pointers, and some
        // (the tab bar's) only those whose parent is their own interface.
        QAccessibleInterface* inner =
            AssistiveView::Unwrap(const_cast<QAccessibleInterface*>(child));
        const int index = Inner()->indexOfChild(inner);
        if (index >= 0 && AssistiveView::Unwrap(Inner()->child(index)) == inner) {
            return index;
        }
        for (int i = 0; i < childCount(); ++i) {
            if (AssistiveView::Unwrap(this->child(i)) == inner) {
                return i;
            }
        }
        return -1;
    }
    QString text(QAccessible::Text t) const override {
        if (Inner() == nullptr) {
            return {};
        }
        // Some of Qt's interfaces (the combo box's, on this platform) name
        // themselves by their value whatever name the widget was given.
        if (qts_ && t == QAccessible::Name) {
            if (const auto* widget = qobject_cast<const QWidget*>(object())) {
                if (!widget->accessibleName().isEmpty()) {
                    return widget->accessibleName();
                }
            }
        }
        return Inner()->text(t);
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
        if (InHiddenView()) {
            // The items of a list not shown (a closed drop-down box's) are
            // hidden and hold no focus; Qt 6.8 reports the current one focused.
            state.invisible = true;
            state.focused = false;
        }
        if (Blocked()) {
            state.disabled = true;
            state.focusable = false;
            state.focused = false;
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
        if (type == QAccessible::TextInterface) {
            return Text() != nullptr ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        }
        return Inner()->interface_cast(type);
    }

    // The text interface inside, with the boundary questions answered here.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (Text() != nullptr) {
            Text()->selection(index, start, end);
        }
    }
    int selectionCount() const override { return Text() != nullptr ? Text()->selectionCount() : 0; }
    void addSelection(int start, int end) override {
        if (Text() != nullptr && !Blocked()) {
            Text()->addSelection(start, end);
        }
    }
    void removeSelection(int index) override {
        if (Text() != nullptr && !Blocked()) {
            Text()->removeSelection(index);
        }
    }
    void setSelection(int index, int start, int end) override {
        if (Text() != nullptr && !Blocked()) {
            Text()->setSelection(index, start, end);
        }
    }
    int cursorPosition() const override { return Text() != nullptr ? Text()->cursorPosition() : 0; }
    void setCursorPosition(int position) override {
        if (Text() != nullptr && !Blocked()) {
            Text()->setCursorPosition(position);
        }
    }
    QString text(int start, int end) const override {
        return Text() != nullptr ? AssistiveView::ReadableText(Text()->text(start, end))
                                 : QString();
    }
    int characterCount() const override { return Text() != nullptr ? Text()->characterCount() : 0; }
    QRect characterRect(int offset) const override {
        if (Text() == nullptr) {
            return {};
        }
        const QRect rect = Text()->characterRect(offset);
        return dynamic_cast<ScreenPixels::Native*>(Inner()) != nullptr
                   ? rect
                   : ScreenPixels::FromLogical(rect);
    }
    int offsetAtPoint(const QPoint& point) const override {
        if (Text() == nullptr) {
            return -1;
        }
        return Text()->offsetAtPoint(dynamic_cast<ScreenPixels::Native*>(Inner()) != nullptr
                                         ? point
                                         : ScreenPixels::ToLogical(point));
    }
    void scrollToSubstring(int start, int end) override {
        if (Text() != nullptr) {
            Text()->scrollToSubstring(start, end);
        }
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = -1;
        return Text() != nullptr ? Text()->attributes(offset, start, end) : QString();
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        return AssistiveView::TextStretch(WholeText(), boundary, offset,
                                          AssistiveView::Stretch::Before, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        return AssistiveView::TextStretch(WholeText(), boundary, offset, AssistiveView::Stretch::At,
                                          start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        return AssistiveView::TextStretch(WholeText(), boundary, offset,
                                          AssistiveView::Stretch::After, start, end);
    }

private:
    QAccessibleTextInterface* Text() const {
        return Inner() != nullptr ? Inner()->textInterface() : nullptr;
    }
    QString WholeText() const { return text(0, characterCount()); }

    bool Blocked() const {
        const QWindow* modal = QGuiApplication::modalWindow();
        return modal != nullptr && window() != modal;
    }

    // A part (no object of its own) whose nearest widget is not visible.
    bool InHiddenView() const {
        if (Inner()->object() != nullptr) {
            return false;
        }
        for (QAccessibleInterface* up = Inner()->parent(); up != nullptr; up = up->parent()) {
            if (const auto* widget = qobject_cast<const QWidget*>(up->object())) {
                return !widget->isVisible();
            }
        }
        return false;
    }

    // A widget child comes wrapped from the factory already; a part (a tab, a
    // calendar cell) is wrapped here once.
    QAccessibleInterface* Outer(QAccessibleInterface* iface) const {
        if (iface == nullptr || iface->object() != nullptr ||
            dynamic_cast<ViewAccessible*>(iface) != nullptr) {
            return iface;
        }
        const QAccessible::Id inner = QAccessible::uniqueId(iface);
        auto found = parts_.find(inner);
        if (found == parts_.end()) {
            found =
                parts_
                    .emplace(inner,
                             QAccessible::registerAccessibleInterface(new ViewAccessible(iface)))
                    .first;
        }
        return QAccessible::accessibleInterface(found->second);
    }

    QAccessible::Id inner_;
    // The interface inside is Qt's own, not the library's.
    bool qts_;
    mutable std::map<QAccessible::Id, QAccessible::Id> parts_;
};

// A window blocked by a modal box, or freed when it closes, changes the state
// of every control in it; a reader that keeps states learns it from these.
class ModalWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool blocked = event->type() == QEvent::WindowBlocked;
        if (!blocked && event->type() != QEvent::WindowUnblocked) {
            return false;
        }
        auto* window = qobject_cast<QWidget*>(watched);
        if (window == nullptr || !window->isWindow() || !QAccessible::isActive()) {
            return false;
        }
        QAccessible::State changed;
        changed.disabled = true;
        changed.focusable = true;
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* widget : widgets) {
            if (widget->isVisible()) {
                QAccessible::State state = changed;
                state.focused = widget->hasFocus();
                QAccessibleStateChangeEvent stateChange(widget, state);
                QAccessible::updateAccessibility(&stateChange);
            }
        }
        return false;
    }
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

}  // namespace ScreenPixels

namespace AssistiveView {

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
    return new ViewAccessible(inner, own == nullptr);
}

void InstallFactory() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->installEventFilter(new ModalWatch(app));
        // Qt announces the focused widget; where one of the library's controls
        // has a part of it in focus (the calendar its chosen day), the part is
        // announced after it, as a reader then says what is chosen.
        QObject::connect(app, &QApplication::focusChanged, app, [](QWidget*, QWidget* now) {
            if (now == nullptr || !QAccessible::isActive()) {
                return;
            }
            QMetaObject::invokeMethod(
                now,
                [now] {
                    auto* view =
                        dynamic_cast<ViewAccessible*>(QAccessible::queryAccessibleInterface(now));
                    if (view == nullptr || view->QtsOwn() || !now->hasFocus()) {
                        return;
                    }
                    QAccessibleInterface* part = view->focusChild();
                    if (part != nullptr && part != view && part->object() == nullptr) {
                        QAccessibleEvent focus(part, QAccessible::Focus);
                        QAccessible::updateAccessibility(&focus);
                    }
                },
                Qt::QueuedConnection);
        });
    }
    QAccessible::installFactory(
        [](const QString&, QObject* object) { return Wrap(object, nullptr); });
}

QAccessibleInterface* WrapPart(QAccessibleInterface* part) {
    return new ViewAccessible(part);
}

QAccessibleInterface* Unwrap(QAccessibleInterface* iface) {
    if (auto* wrapper = dynamic_cast<ViewAccessible*>(iface)) {
        return wrapper->Inner();
    }
    return iface;
}

QString TextStretch(const QString& text, QAccessible::TextBoundaryType boundary, int offset,
                    Stretch which, int* start, int* end) {
    *start = *end = -1;
    const int length = static_cast<int>(text.size());
    if (offset < 0 || offset > length || length == 0) {
        if (offset == 0 && which == Stretch::At) {
            *start = *end = 0;
        }
        return {};
    }
    const std::vector<int> bounds = Boundaries(text, boundary);
    const int stretches = static_cast<int>(bounds.size()) - 1;
    // The stretch holding the offset. The end of the text holds no character,
    // but it stands in the last word, sentence or line: where the caret is
    // after typing, those are what a reader asks for.
    int index = 0;
    while (index + 1 < stretches && bounds[index + 1] <= offset) {
        ++index;
    }
    if (offset == length && boundary == QAccessible::CharBoundary) {
        index = stretches;
    }
    if (which == Stretch::Before) {
        --index;
    } else if (which == Stretch::After) {
        ++index;
    }
    if (index < 0 || index > stretches) {
        return {};
    }
    if (index == stretches) {
        if (which == Stretch::At) {
            *start = *end = length;
        }
        return {};
    }
    *start = bounds[index];
    *end = bounds[index + 1];
    return text.mid(*start, *end - *start);
}

QString ReadableText(const QString& text) {
    QString readable = text;
    readable.replace(QChar(u'\0'), QChar(QChar::ReplacementCharacter));
    return readable;
}

}  // namespace AssistiveView
