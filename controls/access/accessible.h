// SPDX-License-Identifier: MIT
#pragma once
// The pieces the controls' accessibility interfaces share: how an action from
// assistive technology runs, how a change is announced, the parts of a control
// that have no widget of their own, and the interface of a single-line field.
// Each control keeps its own interface beside it and installs its factory.
#include <QAccessibleWidget>
#include <QFont>
#include <QLineEdit>
#include <QPointer>
#include <QTextLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "controls/access/assistive_view.h"
#include "controls/access/screen_pixels.h"
#include "controls/access/text_boundaries.h"

namespace Accessibility {

using TextBoundaries::ReadableText;
using TextBoundaries::Stretch;
using TextBoundaries::TextStretch;

// Assistive technology waits for the reply to each request, and an action that
// ends in the modal error box would hold that reply until the box is closed.
// So actions run just after the reply, as input does, and like input they end
// in the error box when they fail.
void Later(QWidget* widget, std::function<void()> action);

void Announce(QAccessibleEvent&& event);

// A value a client sent as the whole number nearest to it within int's range,
// or none where it is no number at all (text, NaN).
std::optional<int> WholeNumber(const QVariant& value);

// A part of a control that has no widget of its own: a calendar cell, a half of
// a spin button. It lives as long as the widget's own interface.
class PartAccessible : public QAccessibleInterface, public ScreenPixels::Native {
public:
    explicit PartAccessible(QWidget* widget) : widget_(widget) {}
    bool isValid() const override { return !widget_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return widget_ != nullptr ? widget_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(widget_);
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QWidget* Widget() const { return widget_; }
    QRect ToScreen(const QRect& local) const {
        return ScreenPixels::FromLogical(QRect(widget_->mapToGlobal(local.topLeft()), local.size()),
                                         window());
    }
    QAccessible::State WidgetState() const {
        QAccessible::State state;
        state.disabled = !widget_->isEnabled();
        state.invisible = !widget_->isVisible();
        return state;
    }

private:
    QPointer<QWidget> widget_;
};

// A notice: a part that a reader speaks when it is shown (an ObjectShow event),
// wherever the focus is. Orca speaks a notification that way.
class NoticePart : public PartAccessible {
public:
    using PartAccessible::PartAccessible;
    void* interface_cast(QAccessible::InterfaceType) override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state = WidgetState();
        state.readOnly = true;
        return state;
    }
};

// The parts of a control, registered once with Qt and released with the control.
// Each part is handed out behind the same wrapper as every widget's interface.
template <size_t Count>
class Parts {
public:
    ~Parts() {
        // By id: at exit Qt may have released either already.
        for (const std::array<QAccessible::Id, Count>* ids : {&ids_, &partIds_}) {
            for (QAccessible::Id id : *ids) {
                if (id != 0) {
                    QAccessible::deleteAccessibleInterface(id);
                }
            }
        }
    }
    template <class Make>
    QAccessibleInterface* At(size_t index, const Make& make) const {
        if (ids_[index] == 0) {
            QAccessibleInterface* part = make();
            partIds_[index] = QAccessible::registerAccessibleInterface(part);
            ids_[index] = QAccessible::registerAccessibleInterface(AssistiveView::WrapPart(part));
        }
        return QAccessible::accessibleInterface(ids_[index]);
    }
    int IndexOf(const QAccessibleInterface* part) const {
        for (size_t i = 0; i < Count; ++i) {
            if (ids_[i] != 0 && (QAccessible::accessibleInterface(ids_[i]) == part ||
                                 QAccessible::accessibleInterface(partIds_[i]) == part)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    mutable std::array<QAccessible::Id, Count> ids_{};
    mutable std::array<QAccessible::Id, Count> partIds_{};
};

// A single-line field. An edit made through assistive technology is the
// user's own edit, validated and reported as typing or pasting is, so the
// control raises its change event for it.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit, QAccessible::Role role = QAccessible::EditableText)
        : QAccessibleWidget(edit, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface && !Edit()->isReadOnly()) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) {
            replaceText(0, characterCount(), text);
        } else {
            QAccessibleWidget::setText(t, text);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Edit()->isReadOnly();
        state.editable = !state.readOnly;
        state.selectableText = true;
        return state;
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && Edit()->hasSelectedText()) {
            *start = Edit()->selectionStart();
            *end = Edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            Edit()->deselect();
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            const int from = Offset(start);
            Edit()->setSelection(from, Offset(end) - from);
        }
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(Offset(position)); }
    QString text(int start, int end) const override {
        const int from = Offset(start);
        const int to = Offset(end);
        return to > from ? ReadableText(Edit()->text().mid(from, to - from)) : QString();
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        return TextStretch(ReadableText(Edit()->text()), boundary, offset, Stretch::Before, start,
                           end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        return TextStretch(ReadableText(Edit()->text()), boundary, offset, Stretch::At, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        return TextStretch(ReadableText(Edit()->text()), boundary, offset, Stretch::After, start,
                           end);
    }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override {
        return Edit()->cursorPositionAt(
            Edit()->mapFromGlobal(ScreenPixels::ToLogical(point, window())));
    }
    void scrollToSubstring(int start, int end) override {
        Edit()->setCursorPosition(Offset(end));
        Edit()->setCursorPosition(Offset(start));
    }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override;

protected:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    // A client's offset as a place in the text: from 0 to its length.
    int Offset(int offset) const { return std::clamp(offset, 0, characterCount()); }

private:
    // Where a place in the text lies from the text's left edge.
    qreal CursorX(int position) const;

    // Where each character of the text begins, laid out once for each text
    // and font: a reader asks for every character of a field in turn.
    mutable std::unique_ptr<QTextLayout> layout_;
    mutable QString layoutText_;
    mutable QFont layoutFont_;
    // Where each of the layout's lines starts in the field's one line; empty
    // where the layout is that one line.
    mutable std::vector<qreal> lineLeft_;
};

}  // namespace Accessibility
