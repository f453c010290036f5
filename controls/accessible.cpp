// SPDX-License-Identifier: MIT
#include "controls/accessible.h"

#include <QFontMetrics>

#include "controls/object.h"

namespace Accessibility {

void Later(QWidget* widget, std::function<void()> action) {
    QMetaObject::invokeMethod(
        widget,
        [action = std::move(action)] {
            try {
                action();
            } catch (...) {
                HandleCurrentException();
            }
        },
        Qt::QueuedConnection);
}

void Announce(QAccessibleEvent&& event) {
    QAccessible::updateAccessibility(&event);
}

QString LineEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return ReadableText(Edit()->text());
    }
    return QAccessibleWidget::text(t);
}

QRect LineEditAccessible::characterRect(int offset) const {
    const QFontMetrics metrics(Edit()->font());
    const QString text = Edit()->text();
    const QRect contents = Edit()->contentsRect().marginsRemoved(Edit()->textMargins());
    const int x = contents.x() + metrics.horizontalAdvance(text.left(offset));
    const int width = metrics.horizontalAdvance(text.mid(offset, 1));
    return ScreenPixels::FromLogical(
        QRect(Edit()->mapToGlobal(QPoint(x, contents.y())), QSize(width, metrics.height())),
        window());
}

void LineEditAccessible::replaceText(int start, int end, const QString& text) {
    QLineEdit* edit = Edit();
    Later(edit, [edit, start, end, text] {
        if (edit->isReadOnly()) {
            return;
        }
        edit->setSelection(start, end - start);
        edit->insert(text);
    });
}

}  // namespace Accessibility
