// SPDX-License-Identifier: MIT
#include "controls/check_box.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "controls/base/look.h"

namespace {

// A click anywhere in the control's rectangle toggles it, not only one on the
// box or its caption.
class CheckBoxWidget : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt 6.8: the style centres the caption by the font's line height rounded
    // to whole pixels each way, which puts it a pixel lower than Qt 6.4, which
    // centred the font's unrounded line; the caption is drawn where 6.4 put
    // it, as the style draws the control otherwise. Pinned by
    // Layout.CheckBoxCaptionsSitWhereTheClassicLookPutsThem.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QPoint shift(
            0, CaptionShift(style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this)));
        QStyleOptionButton part = option;
        part.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, part);
        part.rect =
            style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).translated(shift);
        painter.drawControl(QStyle::CE_CheckBoxLabel, part);
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.rect = style()
                             ->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, this)
                             .translated(shift);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }

private:
    // Where a centred line's baseline falls with the design metrics, less
    // where it falls with Qt's rounded ones.
    int CaptionShift(const QRect& contents) const {
        const DesignMetrics design = FontDesignMetrics(font());
        if (design.ascent <= 0) {
            return 0;
        }
        const QFontMetricsF rounded(font());
        const auto baseline = [&contents](double ascent, double descent) {
            return qRound(contents.top() + (contents.height() - ascent - descent) / 2 + ascent);
        };
        return baseline(design.ascent, design.descent) -
               baseline(rounded.ascent(), rounded.descent());
    }
#endif
};

}  // namespace

TCheckBox::TCheckBox(TWinControl* parent)
    : TWinControl(parent, new CheckBoxWidget(parent->ClientWidget())) {
    auto* box = static_cast<QCheckBox*>(Widget());
    box->setAutoFillBackground(true);
    QObject::connect(box, &QCheckBox::toggled, box, [this](bool on) { StateChanged(on); });
    SetTabStop(true);
    ApplyLook();
}

void TCheckBox::SetDesignText(const std::string& text) {
    auto* box = static_cast<QCheckBox*>(Widget());
    const QString value = QString::fromStdString(text);
    if (box->text() == value) {
        return;
    }
    box->setText(value);
}

// The widget's toggled signal raises OnClick, for an assignment as for a click.
void TCheckBox::SetChecked(bool checked) {
    if (checked == checked_) {
        return;
    }
    static_cast<QCheckBox*>(Widget())->setChecked(checked);
}

void TCheckBox::StateChanged(bool checked) {
    checked_ = checked;
    RaiseEvent(OnClick, this);
}
