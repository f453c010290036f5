// SPDX-License-Identifier: MIT
#include "controls/base/frame_style.h"

#include <QBrush>
#include <QColor>
#include <QFrame>
#include <QLineF>
#include <QPainter>
#include <QPalette>
#include <QPointF>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <vector>

namespace {

// Where a frame is drawn: at a ratio other than one, on the screen's own
// pixels, its rectangle and line widths scaled and rounded (all four sides,
// so odd sizes end where the scaled size does) and each line through pixel
// centres. Restores the painter when it ends.
class PixelGrid {
public:
    PixelGrid(QPainter& painter, const QRect& rect) : painter_(painter), rect_(rect) {
        // Saved before the early return, since the destructor restores in either case.
        painter_.save();
        const qreal ratio = painter_.device()->devicePixelRatio();
        if (qFuzzyCompare(ratio, qreal(1))) {
            return;
        }
        // Must be set before the Scaled calls below, which return lengths unchanged while the
        // ratio is one.
        ratio_ = ratio;
        painter_.scale(1 / ratio, 1 / ratio);
        // Position and size are rounded separately. At a ratio of 1.5 a rectangle at 10, 10 of 75
        // by 23 becomes one at 15, 15 of 113 by 35.
        rect_ =
            QRect(Scaled(rect.x()), Scaled(rect.y()), Scaled(rect.width()), Scaled(rect.height()));
        // Comes after the scaling, so the half is half a screen pixel and not half a logical one.
        painter_.translate(0.5, 0.5);
        onCentres_ = true;
    }
    ~PixelGrid() { painter_.restore(); }
    PixelGrid(const PixelGrid&) = delete;
    PixelGrid& operator=(const PixelGrid&) = delete;

    const QRect& Rect() const { return rect_; }
    int Scaled(int length) const { return ratio_ == 1 ? length : qRound(ratio_ * length); }
    // Fills whole pixels, off the lines' half-pixel shift.
    void FillPixels(const QRect& area, const QBrush& brush) {
        // The shift is taken back once and not put on again, so lines drawn after a fill would
        // miss the pixel centres. Callers draw their edges first and fill last.
        if (onCentres_) {
            painter_.translate(-0.5, -0.5);
            onCentres_ = false;
        }
        painter_.fillRect(area, brush);
    }

private:
    QPainter& painter_;
    QRect rect_;
    qreal ratio_ = 1;
    bool onCentres_ = false;
};

// PixelGrid reads the device without a check, so this test has to come before one is made. A size
// of zero passes here; the callers turn it away themselves.
bool CanDraw(const QPainter& painter, const QRect& rect) {
    return painter.device() != nullptr && rect.width() >= 0 && rect.height() >= 0;
}

// The two-pixel edge: outer top-left, outer bottom-right, inner top-left,
// inner bottom-right.
struct Shades {
    QColor outerLight, outerDark, innerLight, innerDark;
};

void DrawShades(QPainter& painter, const QRect& rect, const Shades& shades, const QBrush* fill) {
    // Tested on the logical size, before scaling. Below two pixels there is no room for the two
    // outer corners.
    if (painter.device() == nullptr || rect.width() < 2 || rect.height() < 2) {
        return;
    }
    PixelGrid grid(painter, rect);
    const QRect& r = grid.Rect();
    const int left = r.x();
    const int top = r.y();
    // Right and bottom are the last pixels inside the rectangle, hence the minus one.
    const int right = r.x() + r.width() - 1;
    const int bottom = r.y() + r.height() - 1;
    const auto corner = [&painter](const QColor& colour, QPoint a, QPoint b, QPoint c) {
        const QPoint points[] = {a, b, c};
        painter.setPen(colour);
        painter.drawPolyline(points, 3);
    };
    // The light line stops a pixel short at both ends, leaving the bottom-left and top-right
    // corners to the dark one. In a 20 by 10 rectangle at the origin it runs from 0, 8 through 0,
    // 0 to 18, 0, and the dark one from 0, 9 through 19, 9 to 19, 0. Widths are not scaled, so
    // each line is one screen pixel at any ratio.
    corner(shades.outerLight, {left, bottom - 1}, {left, top}, {right - 1, top});
    corner(shades.outerDark, {left, bottom}, {right, bottom}, {right, top});
    // Measured in scaled pixels: a width of 4 fails at a ratio of one but passes at 1.5, where it
    // is 6. A rectangle that fails gets neither the inner edge nor the fill.
    if (r.width() > 4 && r.height() > 4) {
        corner(shades.innerLight, {left + 1, bottom - 2}, {left + 1, top + 1},
               {right - 2, top + 1});
        corner(shades.innerDark, {left + 1, bottom - 1}, {right - 1, bottom - 1},
               {right - 1, top + 1});
        if (fill != nullptr) {
            grid.FillPixels(QRect(left + 2, top + 2, r.width() - 4, r.height() - 4), *fill);
        }
    }
}

// The palette the Windows style gives a scroll bar's and a drop-down box's
// buttons: light and button face swapped, so the outer edge is the face.
QPalette BarButtonPalette(const QPalette& palette) {
    QPalette swapped(palette);
    // Both colours are read from the palette passed in, not from the copy, or the second would
    // pick up the first change. Setting a role without a group gives every colour group the
    // current group's colour.
    swapped.setColor(QPalette::Button, palette.light().color());
    swapped.setColor(QPalette::Light, palette.button().color());
    return swapped;
}

// The Windows style with the frames above; everything else is its own.
class Style : public QProxyStyle {
public:
    // Unnamed, as every proxy: a name could only be written into Qt's private
    // data, whose layout no release promises. The base says which style it is.
    explicit Style(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // DrawFrame must not have drawn anything when it returns false, because the base style
        // then draws the whole element.
        if (option == nullptr || painter == nullptr || !DrawFrame(element, *option, *painter)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (option == nullptr || painter == nullptr ||
            !DrawControl(element, *option, *painter, widget)) {
            QProxyStyle::drawControl(element, option, painter, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        // The cast gives null for a null option as well as for one of another type, so the test
        // below covers both.
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (control != CC_ComboBox || combo == nullptr || painter == nullptr) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        DrawComboBox(*combo, *painter, widget);
    }

private:
    // The primitives the Windows style draws with its frame helpers; false
    // for the rest.
    static bool DrawFrame(PrimitiveElement element, const QStyleOption& option, QPainter& painter) {
        switch (element) {
            case PE_PanelButtonCommand:
                return DrawButtonPanel(option, painter);
            case PE_IndicatorCheckBox:
                DrawCheckBox(option, painter);
                return true;
            case PE_Frame:
            case PE_FrameMenu:
                return DrawFieldFrame(element, option, painter);
            case PE_FrameGroupBox: {
                const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option);
                // A flat group box, or an option that is not a frame's, is left to the base style.
                if (frame == nullptr || (frame->features & QStyleOptionFrame::Flat)) {
                    return false;
                }
                FrameStyle::ShadeRect(painter, frame->rect, frame->palette, true, frame->lineWidth,
                                      frame->midLineWidth);
                return true;
            }
            default:
                return false;
        }
    }

    static bool DrawButtonPanel(const QStyleOption& option, QPainter& painter) {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
        const State state = option.state;
        // A pressed default button is a dark rectangle, not a frame.
        if (button == nullptr || !(state & (State_Raised | State_On | State_Sunken)) ||
            ((button->features & QStyleOptionButton::DefaultButton) && (state & State_Sunken))) {
            return false;
        }
        // A button that is on but not held down is filled with a dither of the light colour; held
        // down or plain, it gets the button brush. The edge below is sunken for both on and held
        // down.
        const QBrush fill = !(state & State_Sunken) && (state & State_On)
                                ? QBrush(option.palette.light().color(), Qt::Dense4Pattern)
                                : option.palette.button();
        FrameStyle::WinButton(painter, option.rect, option.palette,
                              (state & (State_Sunken | State_On)) != 0, &fill);
        return true;
    }

    static void DrawCheckBox(const QStyleOption& option, QPainter& painter) {
        const State state = option.state;
        QBrush fill = option.palette.window();
        // The order decides: a partly checked box keeps its dither even while pressed, and the
        // window colour is left for a box that is disabled and not pressed.
        if (state & State_NoChange) {
            fill = QBrush(option.palette.base().color(), Qt::Dense4Pattern);
        } else if (state & State_Sunken) {
            fill = option.palette.button();
        } else if (state & State_Enabled) {
            fill = option.palette.base();
        }
        FrameStyle::WinPanel(painter, option.rect, option.palette, true, &fill);
        // Only the off state ends here, so a box in the no-change state without it gets the tick
        // over its dither.
        if (state & State_Off) {
            return;
        }
        // The tick: a stroke two twelfths thick, down two twelfths from the
        // left and up four to the right, in a box of twelve by twelve.
        const QRect& r = option.rect;
        const qreal across = r.width() / 12.0;
        const qreal down = r.height() / 12.0;
        // Each point from the one before, as the Windows style adds them up.
        QPointF tick[6];
        // In a box of 12 by 12 at the origin the points are 3.5, 5.5; 3.5, 7.5; 5.5, 9.5; 9.5,
        // 5.5; 9.5, 3.5 and 5.5, 7.5, and the polygon closes back to the first.
        tick[0] = QPointF(r.x() + 3.5 * across, r.y() + 5.5 * down);
        tick[1] = tick[0] + QPointF(0, 2 * down);
        tick[2] = tick[1] + QPointF(2 * across, 2 * down);
        tick[3] = tick[2] + QPointF(4 * across, -4 * down);
        tick[4] = tick[3] + QPointF(0, -2 * down);
        tick[5] = tick[4] + QPointF(-4 * across, 4 * down);
        painter.save();
        // A pen of width zero is cosmetic: one screen pixel wide whatever the painter's scale.
        painter.setPen(QPen(option.palette.text().color(), 0));
        painter.setBrush(option.palette.text().color());
        painter.drawPolygon(tick, 6);
        painter.restore();
    }

    static bool DrawFieldFrame(PrimitiveElement element, const QStyleOption& option,
                               QPainter& painter) {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option);
        const bool menu = element == PE_FrameMenu;
        // A menu's frame of another width is the common style's.
        if (frame != nullptr && menu && frame->lineWidth != 2) {
            return false;
        }
        QPalette palette = option.palette;
        const bool sunken = (option.state & State_Sunken) != 0;
        // A menu's frame is lit by the window colour, its light inside.
        if (menu || frame == nullptr) {
            // A raised WinPanel draws light outside and midlight inside, so these two roles give
            // the window colour outside and the light inside. Both are read from the option's
            // palette, since the copy's light has already changed.
            palette.setColor(QPalette::Light, option.palette.window().color());
            palette.setColor(QPalette::Midlight, option.palette.light().color());
        }
        // Raised is tested before sunken, and a raised frame is edged as a button, not as a panel.
        if (frame != nullptr && !menu && (option.state & State_Raised)) {
            FrameStyle::WinButton(painter, option.rect, palette, sunken);
            return true;
        }
        if (frame != nullptr && !menu && sunken) {
            // Midlight is the inner bottom-right edge of a sunken panel, which here takes the
            // window colour.
            palette.setColor(QPalette::Midlight, option.palette.window().color());
        }
        FrameStyle::WinPanel(painter, option.rect, palette, sunken);
        return true;
    }

    bool DrawControl(ControlElement element, const QStyleOption& option, QPainter& painter,
                     const QWidget* widget) const {
        switch (element) {
            case CE_ShapedFrame:
                return DrawShapedFrame(option, painter, widget);
            case CE_ScrollBarAddLine:
            case CE_ScrollBarSubLine:
                return DrawBarButton(element, option, painter, widget);
            case CE_ScrollBarSlider:
                // A disabled slider is drawn by the base style.
                if (!(option.state & State_Enabled)) {
                    return false;
                }
                // The swapped palette serves the edges only. The fill comes from the option's own
                // palette, because in the swapped one the button role holds the light colour.
                FrameStyle::WinButton(painter, option.rect, BarButtonPalette(option.palette), false,
                                      &option.palette.brush(QPalette::Button));
                return true;
            default:
                return false;
        }
    }

    static bool DrawShapedFrame(const QStyleOption& option, QPainter& painter,
                                const QWidget* widget) {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option);
        if (frame == nullptr) {
            return false;
        }
        const int shape = frame->frameShape;
        // Lines, styled panels and other shapes go to the base style.
        if (shape != QFrame::Box && shape != QFrame::Panel && shape != QFrame::WinPanel) {
            return false;
        }
        const bool sunken = (option.state & State_Sunken) != 0;
        // Without a shadow the shape no longer matters: all three become a plain rectangle of the
        // frame's line width, in the widget's own foreground role if there is a widget.
        if (!sunken && !(option.state & State_Raised)) {
            const QPalette::ColorRole role =
                widget != nullptr ? widget->foregroundRole() : QPalette::WindowText;
            FrameStyle::PlainRect(painter, frame->rect, frame->palette.color(role),
                                  frame->lineWidth);
        } else if (shape == QFrame::Box) {
            FrameStyle::ShadeRect(painter, frame->rect, frame->palette, sunken, frame->lineWidth,
                                  frame->midLineWidth);
        } else if (shape == QFrame::Panel) {
            FrameStyle::ShadePanel(painter, frame->rect, frame->palette, sunken, frame->lineWidth);
        } else {
            // The line width is not passed on, as this panel's edge is two pixels wide by design.
            FrameStyle::WinPanel(painter, frame->rect, frame->palette, sunken);
        }
        return true;
    }

    bool DrawBarButton(ControlElement element, const QStyleOption& option, QPainter& painter,
                       const QWidget* widget) const {
        // A pressed one is a dark rectangle, not a frame.
        if (option.state & State_Sunken) {
            return false;
        }
        FrameStyle::WinButton(painter, option.rect, BarButtonPalette(option.palette),
                              (option.state & State_On) != 0,
                              &option.palette.brush(QPalette::Button));
        const bool add = element == CE_ScrollBarAddLine;
        PrimitiveElement arrow = add ? PE_IndicatorArrowDown : PE_IndicatorArrowUp;
        if (option.state & State_Horizontal) {
            // Adding points right in a left-to-right layout and left in a right-to-left one. For
            // the subtracting button in a right-to-left layout both sides of the comparison are
            // false, so its arrow points right.
            const bool right = add == (option.direction == Qt::LeftToRight);
            arrow = right ? PE_IndicatorArrowRight : PE_IndicatorArrowLeft;
        }
        QStyleOption arrowOption = option;
        // Leaves the two-pixel edge and two more on each side: a 17 by 17 button gives the arrow 9
        // by 9.
        arrowOption.rect = option.rect.adjusted(4, 4, -4, -4);
        // Drawn through the proxy, so that a style laid over this one, such as the one
        // ArrowStyle::Shared makes, draws its own arrow.
        proxy()->drawPrimitive(arrow, &arrowOption, &painter, widget);
        return true;
    }

    // The box's frame and button are ours; its field (the highlight and the
    // focus rectangle) the Windows style's, drawn after them as it does.
    void DrawComboBox(const QStyleOptionComboBox& combo, QPainter& painter,
                      const QWidget* widget) const {
        const QBrush face = combo.palette.brush(QPalette::Button);
        if (combo.subControls & SC_ComboBoxFrame) {
            if (combo.frame) {
                QPalette palette = combo.palette;
                // Midlight is the inner bottom-right edge of the sunken panel below, which so
                // blends into the button face.
                palette.setColor(QPalette::Midlight, palette.button().color());
                // The fill covers the whole inside, the drop-down button's place included, so this
                // has to come before the button and the field.
                FrameStyle::WinPanel(painter, combo.rect, palette, true, &face);
            } else {
                painter.fillRect(combo.rect, face);
            }
        }
        if (combo.subControls & SC_ComboBoxArrow) {
            QRect button = proxy()->subControlRect(CC_ComboBox, &combo, SC_ComboBoxArrow, widget);
            // Pressed means that the arrow is the one active part. A sunken state with another
            // part active leaves the button raised.
            const bool pressed =
                combo.activeSubControls == SC_ComboBoxArrow && (combo.state & State_Sunken);
            if (pressed) {
                painter.setPen(combo.palette.dark().color());
                painter.setBrush(face);
                // With a pen, drawRect covers one pixel more than the size given: a button of 17
                // by 20 is passed as 16 by 19.
                painter.drawRect(button.adjusted(0, 0, -1, -1));
            } else {
                FrameStyle::WinButton(painter, button, BarButtonPalette(combo.palette), false,
                                      &face);
            }
            QStyleOption arrow = combo;
            arrow.rect = button.adjusted(3, 3, -3, -3);
            // Other states are dropped, sunken among them. It is put back only when the arrow
            // itself is pressed, and ArrowStyle::Draw takes it as the sign to shift the triangle.
            arrow.state = combo.state & (State_Enabled | State_HasFocus);
            if (pressed) {
                arrow.state |= State_Sunken;
            }
            proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, &painter, widget);
        }
        if (combo.subControls & SC_ComboBoxEditField) {
            QStyleOptionComboBox field = combo;
            // Cut down to the field, so that the base style does not draw its own frame and button
            // over these.
            field.subControls = SC_ComboBoxEditField;
            // Called on the base class by name; this class's own override would lead back here
            // without end.
            QProxyStyle::drawComplexControl(CC_ComboBox, &field, &painter, widget);
        }
    }
};

}  // namespace

namespace FrameStyle {

// Raised, the outer edge is light and shadow, the inner one face and dark. Sunken, shadow and dark
// move to the top left, with light and face opposite. Palettes from BarButtonPalette change the
// result by swapping light and face.
void WinButton(QPainter& painter, const QRect& rect, const QPalette& palette, bool sunken,
               const QBrush* fill) {
    const QColor light = palette.light().color();
    const QColor shadow = palette.shadow().color();
    const QColor dark = palette.dark().color();
    const QColor face = palette.button().color();
    DrawShades(painter, rect,
               sunken ? Shades{shadow, light, dark, face} : Shades{light, shadow, face, dark},
               fill);
}

// Differs from WinButton in two ways: midlight stands where the button has its face colour, and
// when sunken the dark shade lies outside and the shadow inside, not the reverse.
void WinPanel(QPainter& painter, const QRect& rect, const QPalette& palette, bool sunken,
              const QBrush* fill) {
    const QColor light = palette.light().color();
    const QColor shadow = palette.shadow().color();
    const QColor dark = palette.dark().color();
    const QColor midlight = palette.midlight().color();
    DrawShades(
        painter, rect,
        sunken ? Shades{dark, light, shadow, midlight} : Shades{light, shadow, midlight, dark},
        fill);
}

void ShadeRect(QPainter& painter, const QRect& rect, const QPalette& palette, bool sunken,
               int lineWidth, int midLineWidth, const QBrush* fill) {
    if (rect.width() == 0 || rect.height() == 0 || lineWidth < 0 || midLineWidth < 0 ||
        !CanDraw(painter, rect)) {
        return;
    }
    PixelGrid grid(painter, rect);
    const QRect& r = grid.Rect();
    // Line widths grow with the screen: a width of 1 stays 1 at a ratio of 1.25 but becomes 2 at
    // 1.5, which then takes the general branch below.
    const int lines = grid.Scaled(lineWidth);
    const int middle = grid.Scaled(midLineWidth);
    const int x1 = r.x();
    const int y1 = r.y();
    const int x2 = r.x() + r.width() - 1;
    const int y2 = r.y() + r.height() - 1;
    // The first colour draws the outer top and left and the inner bottom and right, the second the
    // opposite sides. Dark first gives a groove, light first a ridge.
    const QColor first = sunken ? palette.dark().color() : palette.light().color();
    const QColor second = sunken ? palette.light().color() : palette.dark().color();
    painter.setPen(first);
    if (lines == 1 && middle == 0) {
        // The common etched line: a rectangle, its inner twin a pixel in.
        painter.drawRect(x1, y1, r.width() - 2, r.height() - 2);
        painter.setPen(second);
        const QLineF twin[] = {{qreal(x1 + 1), qreal(y1 + 1), qreal(x2 - 2), qreal(y1 + 1)},
                               {qreal(x1 + 1), qreal(y1 + 2), qreal(x1 + 1), qreal(y2 - 2)},
                               {qreal(x1), qreal(y2), qreal(x2), qreal(y2)},
                               {qreal(x2), qreal(y1), qreal(x2), qreal(y2 - 1)}};
        painter.drawLines(twin, 4);
    } else {
        // The inset of the inner rings. With two lines and a middle of one, the outer rings lie at
        // 0 and 1, the middle at 2 and the inner ones at 3 and 4.
        const int inner = lines + middle;
        for (int i = 0; i < lines; ++i) {
            const int k = inner + i;
            const QLineF edges[] = {{qreal(x1 + i), qreal(y2 - i), qreal(x1 + i), qreal(y1 + i)},
                                    {qreal(x1 + i), qreal(y1 + i), qreal(x2 - i), qreal(y1 + i)},
                                    {qreal(x1 + k), qreal(y2 - k), qreal(x2 - k), qreal(y2 - k)},
                                    {qreal(x2 - k), qreal(y2 - k), qreal(x2 - k), qreal(y1 + k)}};
            painter.drawLines(edges, 4);
        }
        painter.setPen(palette.mid().color());
        for (int i = 0; i < middle; ++i) {
            // Twice the ring's inset, one for each side. At a width of 20 with two lines, the
            // first middle ring starts at column 2 with a drawn width of 15 and so ends at column
            // 17.
            const int inset = 2 * (lines + i);
            painter.drawRect(x1 + lines + i, y1 + lines + i, r.width() - inset - 1,
                             r.height() - inset - 1);
        }
        painter.setPen(second);
        for (int i = 0; i < lines; ++i) {
            const int k = inner + i;
            const QLineF edges[] = {
                {qreal(x1 + 1 + i), qreal(y2 - i), qreal(x2 - i), qreal(y2 - i)},
                {qreal(x2 - i), qreal(y2 - i), qreal(x2 - i), qreal(y1 + i + 1)},
                {qreal(x1 + k), qreal(y2 - k), qreal(x1 + k), qreal(y1 + k)},
                {qreal(x1 + k), qreal(y1 + k), qreal(x2 - k), qreal(y1 + k)}};
            painter.drawLines(edges, 4);
        }
    }
    if (fill != nullptr) {
        const int edge = lines + middle;
        painter.setPen(Qt::NoPen);
        painter.setBrush(*fill);
        painter.drawRect(x1 + edge, y1 + edge, r.width() - 2 * edge, r.height() - 2 * edge);
    }
}

void ShadePanel(QPainter& painter, const QRect& rect, const QPalette& palette, bool sunken,
                int lineWidth, const QBrush* fill) {
    if (rect.width() == 0 || rect.height() == 0 || lineWidth < 0 || !CanDraw(painter, rect)) {
        return;
    }
    PixelGrid grid(painter, rect);
    const QRect& r = grid.Rect();
    const int lines = grid.Scaled(lineWidth);
    QColor shade = palette.dark().color();
    QColor light = palette.light().color();
    // A fill of the edge's own colour would hide it: the next shade out.
    if (fill != nullptr && fill->color() == shade) {
        shade = palette.shadow().color();
    }
    if (fill != nullptr && fill->color() == light) {
        light = palette.midlight().color();
    }
    const int x = r.x();
    const int y = r.y();
    const int w = r.width();
    const int h = r.height();
    std::vector<QLineF> edges;
    // Two lines for each ring; the vector is cleared and used again for the other two sides.
    edges.reserve(2 * static_cast<std::size_t>(lines));
    // Top and left, each ring a pixel shorter at its far end.
    for (int i = 0; i < lines; ++i) {
        edges.emplace_back(x, y + i, x + w - 2 - i, y + i);
    }
    for (int i = 0; i < lines; ++i) {
        // Goes up only to where the top lines end. With two lines in 20 by 10 at the origin,
        // column 0 runs from row 8 to row 2 and column 1 from row 8 to row 1.
        edges.emplace_back(x + i, y + h - 2, x + i, y + lines - i);
    }
    painter.setPen(sunken ? shade : light);
    // A line width of zero leaves the vector empty and no edge is drawn, while the fill below then
    // covers the whole rectangle.
    painter.drawLines(edges.data(), static_cast<int>(edges.size()));
    edges.clear();
    // Bottom and right.
    for (int i = 0; i < lines; ++i) {
        // Drawn after the top and left because the two overlap. With two lines in 20 by 10, row 9
        // takes columns 0 to 19 and row 8 columns 1 to 19, over the pixel the left side put at
        // column 1, which makes the corner slant.
        edges.emplace_back(x + i, y + h - 1 - i, x + w - 1, y + h - 1 - i);
    }
    for (int i = 0; i < lines; ++i) {
        edges.emplace_back(x + w - 1 - i, y + i, x + w - 1 - i, y + h - lines - 1);
    }
    painter.setPen(sunken ? light : shade);
    painter.drawLines(edges.data(), static_cast<int>(edges.size()));
    if (fill != nullptr) {
        // Last, as FillPixels takes the painter off the pixel centres the lines need.
        grid.FillPixels(QRect(x + lines, y + lines, w - 2 * lines, h - 2 * lines), *fill);
    }
}

void PlainRect(QPainter& painter, const QRect& rect, const QColor& colour, int lineWidth,
               const QBrush* fill) {
    if (rect.width() == 0 || rect.height() == 0 || lineWidth < 0 || !CanDraw(painter, rect)) {
        return;
    }
    PixelGrid grid(painter, rect);
    const QRect& r = grid.Rect();
    const int lines = grid.Scaled(lineWidth);
    painter.setPen(colour);
    // Without this each ring would also fill its inside with the brush the painter came with.
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < lines; ++i) {
        // Each ring lies a pixel further in: at a width of 20 the first covers columns 0 to 19 and
        // the second 1 to 18.
        painter.drawRect(r.x() + i, r.y() + i, r.width() - 2 * i - 1, r.height() - 2 * i - 1);
    }
    if (fill != nullptr) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*fill);
        // Without a pen the rectangle is just the size given, so there is no minus one here: 20
        // wide with two lines leaves 16.
        painter.drawRect(r.x() + lines, r.y() + lines, r.width() - 2 * lines,
                         r.height() - 2 * lines);
    }
}

// The proxy takes ownership of the base style it is given, and the caller gets a new object on
// each call.
QStyle* CreateWindowsStyle() {
    return new Style(QStyleFactory::create(QStringLiteral("Windows")));
}

// Looks at the outermost style only: one of these wrapped in another proxy gives false, and so
// does null.
bool IsFrameStyle(const QStyle* style) {
    return dynamic_cast<const Style*>(style) != nullptr;
}

}  // namespace FrameStyle
