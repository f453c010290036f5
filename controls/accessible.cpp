// SPDX-License-Identifier: MIT
#include "controls/accessible.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/object.h"

namespace Accessibility {

// The widget is the context object of the queued call, so Qt drops the call if the widget is
// destroyed first, and the captured pointer is never used dangling.
void Later(QWidget* widget, std::function<void()> action) {
    QMetaObject::invokeMethod(
        widget,
        [widget, action = std::move(action)] {
            // A modal box that came up since holds this as it holds the user's input.
            if (AssistiveView::HeldByModal(widget)) {
                // The action is dropped here, not put off until the box closes.
                return;
            }
            try {
                action();
            } catch (...) {
                // Qt's event loop does not support exceptions passing through it, so they end
                // here.
                HandleCurrentException();
            }
        },
        Qt::QueuedConnection);
}

void Announce(QAccessibleEvent&& event) {
    QAccessible::updateAccessibility(&event);
}

std::optional<int> WholeNumber(const QVariant& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    // NaN would pass through the clamp unchanged, and its cast to int is undefined.
    if (!ok || std::isnan(number)) {
        return std::nullopt;
    }
    // Clamping comes before the cast, which is undefined out of range: 1e12 gives 2147483647, and
    // -2.5 rounds away from zero to -3.
    const double nearest = std::round(std::clamp(number, double{std::numeric_limits<int>::min()},
                                                 double{std::numeric_limits<int>::max()}));
    return static_cast<int>(nearest);
}

QString LineEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return ReadableText(Edit()->text());
    }
    return QAccessibleWidget::text(t);
}

QRect LineEditAccessible::characterRect(int offset) const {
    const QString text = Edit()->text();
    if (offset < 0 || offset > text.size()) {
        return {};
    }
    const QFont font = Edit()->font();
    // The layout is kept between calls and rebuilt only when the text or font differs.
    if (layout_ == nullptr || layout_->text() != text || layout_->font() != font) {
        layout_ = std::make_unique<QTextLayout>(text, font);
        layout_->beginLayout();
        layout_->createLine();
        layout_->endLayout();
    }
    const QTextLine line = layout_->lineAt(0);
    const qreal left = line.cursorToX(offset);
    // The end of the text holds no character, so its rectangle has width 0.
    const qreal right = offset < text.size() ? line.cursorToX(offset + 1) : left;
    const QRect contents = Edit()->contentsRect().marginsRemoved(Edit()->textMargins());
    const int x = contents.x() + qRound(left);
    // Rounding both edges, not the width, leaves no gaps: edges 10.4 and 20.6 give 10 and width
    // 11, and the next character starts at 21.
    const int width = qRound(right) - qRound(left);
    return ScreenPixels::FromLogical(QRect(Edit()->mapToGlobal(QPoint(x, contents.y())),
                                           QSize(width, QFontMetrics(font).height())),
                                     window());
}

void LineEditAccessible::replaceText(int start, int end, const QString& text) {
    QLineEdit* edit = Edit();
    Later(edit, [edit, start, end, text] {
        // Checked when the edit runs, since the field may have become read-only while it was
        // queued.
        if (edit->isReadOnly()) {
            return;
        }
        // The text may have changed since the client asked.
        const int length = static_cast<int>(edit->text().size());
        const int from = std::clamp(start, 0, length);
        // Starting at from keeps the range valid: with length 5, 3 to 9 becomes 3 to 5, and 4 to 2
        // becomes an empty range at 4.
        const int to = std::clamp(end, from, length);
        edit->setSelection(from, to - from);
        // Insert replaces the selection just made, or only inserts if it is empty.
        edit->insert(text);
    });
}

}  // namespace Accessibility
