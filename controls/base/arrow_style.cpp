// SPDX-License-Identifier: MIT
#include "controls/base/arrow_style.h"

#include "controls/base/frame_style.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

namespace {

bool IsArrow(QStyle::PrimitiveElement element) {
    return element == QStyle::PE_IndicatorArrowUp || element == QStyle::PE_IndicatorArrowDown ||
           element == QStyle::PE_IndicatorArrowLeft || element == QStyle::PE_IndicatorArrowRight;
}

// The triangle in a square of side pixels: its long side on the middle line,
// its point a fifth of the arrow's size from the edge.
QPolygon Triangle(QStyle::PrimitiveElement element, int side, int border) {
    const int middle = side / 2;
    const int far = side - border;
    switch (element) {
        case QStyle::PE_IndicatorArrowUp:
            return QPolygon({QPoint(border, middle), QPoint(middle, border), QPoint(far, middle)});
        case QStyle::PE_IndicatorArrowLeft:
            return QPolygon({QPoint(border, middle), QPoint(middle, border), QPoint(middle, far)});
        case QStyle::PE_IndicatorArrowRight:
            return QPolygon({QPoint(far, middle), QPoint(middle, border), QPoint(middle, far)});
        default:
            return QPolygon({QPoint(border, middle), QPoint(middle, far), QPoint(far, middle)});
    }
}

class Style : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (IsArrow(element) && option != nullptr && painter != nullptr) {
            ArrowStyle::Draw(element, *option, *painter, *this);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

}  // namespace

namespace ArrowStyle {

void Draw(QStyle::PrimitiveElement element, const QStyleOption& option, QPainter& painter,
          const QStyle& style) {
    const QRect& rect = option.rect;
    if (rect.width() <= 1 || rect.height() <= 1 || painter.device() == nullptr) {
        return;
    }
    // The triangle is laid out in whole logical pixels and drawn at the
    // screen's: a square of even logical side, scaled and rounded.
    const int size = std::min(rect.width(), rect.height());
    const qreal ratio = painter.device()->devicePixelRatio();
    const int border = qRound(ratio * (size / 5));
    const int side = qRound(ratio * (2 * (size / 2)));
    if (side <= 0) {
        return;
    }
    const QPolygon triangle = Triangle(element, side, border);
    // Centred on the square's middle pixel, rounded up and to the left.
    const QPoint centre = triangle.boundingRect().center();
    QPoint shift(side / 2 - centre.x() - 1, side / 2 - centre.y() - 1);
    if (option.state & QStyle::State_Sunken) {
        shift += QPoint(style.pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option),
                        style.pixelMetric(QStyle::PM_ButtonShiftVertical, &option));
    }

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter draw(&image);
        const auto fill = [&draw, &triangle](const QColor& colour, QPoint at) {
            draw.setPen(colour);
            draw.setBrush(colour);
            draw.drawPolygon(triangle.translated(at));
        };
        // A disabled arrow is etched: a light one a pixel lower right, the
        // middle shade over it.
        if (option.state & QStyle::State_Enabled) {
            fill(option.palette.buttonText().color(), shift);
        } else {
            fill(option.palette.light().color(), shift + QPoint(1, 1));
            fill(option.palette.mid().color(), shift);
        }
    }
    image.setDevicePixelRatio(ratio);
    painter.drawImage(
        QPoint(rect.x() + (rect.width() - size) / 2, rect.y() + (rect.height() - size) / 2), image);
}

QStyle* Shared() {
    static QStyle* const shared = [] {
        // Over the program's own Windows style, with its frames, where it runs.
        QStyle* base = FrameStyle::IsFrameStyle(QApplication::style())
                           ? FrameStyle::CreateWindowsStyle()
                           : QStyleFactory::create(QApplication::style()->name());
        return static_cast<QStyle*>(new Style(base));
    }();
    return shared;
}

}  // namespace ArrowStyle
