// SPDX-License-Identifier: MIT
#include "controls/access/accessible.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/base/object.h"

namespace Accessibility {

void Later(QWidget* widget, std::function<void()> action) {
    QMetaObject::invokeMethod(
        widget,
        [widget, action = std::move(action)] {
            // A modal box that came up since holds this as it holds the user's input.
            if (AssistiveView::HeldByModal(widget)) {
                return;
            }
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

std::optional<int> WholeNumber(const QVariant& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || std::isnan(number)) {
        return std::nullopt;
    }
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

namespace {

// The most characters on one line of the measuring layout.
constexpr int kColumns = 64;

// Whether the text runs left to right throughout, with nothing that reorders it.
bool LeftToRightOnly(const QString& text) {
    for (const QChar c : text) {
        switch (c.direction()) {
            case QChar::DirR:
            case QChar::DirAL:
            case QChar::DirAN:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirRLI:
            case QChar::DirFSI:
            case QChar::DirLRE:
            case QChar::DirLRO:
            case QChar::DirLRI:
            case QChar::DirPDF:
            case QChar::DirPDI:
                return false;
            default:
                break;
        }
    }
    return true;
}

}  // namespace

qreal LineEditAccessible::CursorX(int position) const {
    if (lineLeft_.empty()) {
        const QTextLine line = layout_->lineAt(0);
        return line.cursorToX(position) - line.x();
    }
    // The last line that starts at or before the place.
    int low = 0;
    int high = layout_->lineCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (layout_->lineAt(middle).textStart() <= position) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    const QTextLine line = layout_->lineAt(low);
    return lineLeft_[static_cast<size_t>(low)] + line.cursorToX(position) - line.x();
}

QRect LineEditAccessible::characterRect(int offset) const {
    const QString text = Edit()->text();
    if (offset < 0 || offset > text.size()) {
        return {};
    }
    const QFont font = Edit()->font();
    if (layout_ == nullptr || layoutText_ != text || layoutFont_ != font) {
        layoutText_ = text;
        layoutFont_ = font;
        lineLeft_.clear();
        layout_ = std::make_unique<QTextLayout>(text, font);
        // Qt 6.4: (and still 6.8) QTextLine::cursorToX adds up every glyph
        // from its line's start to the place, and a layout of no fixed
        // direction searches the whole text for its direction at every call;
        // the layout shapes its text by runs of one script, whatever its lines.
        // So the direction is set, and a text that runs left to right
        // throughout is measured on short lines of one layout, each starting
        // where the one before ends: the same glyphs at the same places as on
        // one line. Pinned by Texts.ExtentsFollowTheTextAsItsOneLineIsShaped
        // and Texts.EveryCharacterOfTheLongestFieldIsMeasuredInTurn.
        const bool short_lines = LeftToRightOnly(text);
        QTextOption option = layout_->textOption();
        if (!text.isEmpty()) {
            option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        }
        if (short_lines) {
            option.setWrapMode(QTextOption::WrapAnywhere);
        }
        layout_->setTextOption(option);
        layout_->beginLayout();
        for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
            if (!short_lines) {
                break;
            }
            line.setNumColumns(kColumns);
        }
        layout_->endLayout();
        if (short_lines) {
            qreal left = 0;
            for (int i = 0; i < layout_->lineCount(); ++i) {
                const QTextLine line = layout_->lineAt(i);
                lineLeft_.push_back(left);
                left += line.cursorToX(line.textStart() + line.textLength()) - line.x();
            }
        }
    }
    const qreal left = CursorX(offset);
    const qreal right = offset < text.size() ? CursorX(offset + 1) : left;
    const QRect contents = Edit()->contentsRect().marginsRemoved(Edit()->textMargins());
    const int x = contents.x() + qRound(left);
    const int width = qRound(right) - qRound(left);
    return ScreenPixels::FromLogical(QRect(Edit()->mapToGlobal(QPoint(x, contents.y())),
                                           QSize(width, QFontMetrics(font).height())),
                                     window());
}

void LineEditAccessible::replaceText(int start, int end, const QString& text) {
    QLineEdit* edit = Edit();
    Later(edit, [edit, start, end, text] {
        if (edit->isReadOnly()) {
            return;
        }
        // The text may have changed since the client asked.
        const int length = static_cast<int>(edit->text().size());
        const int from = std::clamp(start, 0, length);
        const int to = std::clamp(end, from, length);
        edit->setSelection(from, to - from);
        edit->insert(text);
    });
}

}  // namespace Accessibility
