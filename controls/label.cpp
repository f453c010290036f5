#include "controls/label.h"

#include <QLabel>

#include "controls/look.h"

TLabel::TLabel(TWinControl* parent) : TControl(parent, new QLabel(parent->ClientWidget())) {
    auto* label = static_cast<QLabel*>(Widget());
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
    label->setContentsMargins(0, 0, 0, 0);
    StackUnderWindowedSiblings();
    ApplyLook();
}

void TLabel::SetCaption(const std::string& caption) {
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    static_cast<QLabel*>(Widget())->setText(QString::fromStdString(caption));
    AdjustSize();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    AdjustSize();
}

void TLabel::ApplyLook() {
    TControl::ApplyLook();
    AdjustSize();
}

// Auto-size: the width of the caption, one line high, growing to the right.
void TLabel::AdjustSize() {
    const QFontMetrics metrics(Widget()->font());
    const int width = metrics.horizontalAdvance(QString::fromStdString(caption_));
    Widget()->resize(width, kTextHeight);
}
