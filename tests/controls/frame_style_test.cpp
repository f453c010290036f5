// SPDX-License-Identifier: MIT
// The program's frames: where their edges end at a fractional screen scale on
// every release, and on Qt 6.4 that they are its own frames pixel for pixel,
// drawn directly and through the style's elements.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBrush>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/base/frame_style.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <qdrawutil.h>
#endif

namespace {

// Every shade its own colour, so a frame drawn in the wrong one shows.
QPalette DistinctPalette() {
    // Setting a colour without naming a group sets it for the active, inactive and disabled groups
    // alike, so an element drawn without State_Enabled takes these shades too. Roles not set here
    // keep the default palette's colours.
    QPalette palette;
    palette.setColor(QPalette::Light, QColor(250, 250, 240));
    palette.setColor(QPalette::Midlight, QColor(220, 220, 200));
    palette.setColor(QPalette::Button, QColor(190, 190, 170));
    palette.setColor(QPalette::Mid, QColor(150, 150, 130));
    palette.setColor(QPalette::Dark, QColor(120, 110, 100));
    palette.setColor(QPalette::Shadow, QColor(20, 10, 0));
    palette.setColor(QPalette::Window, QColor(200, 180, 160));
    palette.setColor(QPalette::Base, QColor(255, 240, 255));
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    palette.setColor(QPalette::ButtonText, QColor(0, 96, 0));
    // The focused field of the drop-down box is painted in the highlight colours, so they too
    // differ from the other shades.
    palette.setColor(QPalette::Highlight, QColor(0, 0, 200));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
    return palette;
}

QImage Canvas(QSize size, qreal ratio) {
    // The spare pixel keeps a frame that runs over the scaled size inside the image, where a
    // comparison can see it instead of losing it to clipping.
    QImage image((QSizeF(size) * ratio).toSize() + QSize(1, 1),
                 QImage::Format_ARGB32_Premultiplied);
    // With the ratio set before a painter is opened, callers draw in logical units and the painter
    // scales them to screen pixels.
    image.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised memory. Clearing it gives untouched pixels alpha 0, which
    // LastPixel takes as not drawn, and makes two images comparable outside their frames as well.
    image.fill(Qt::transparent);
    return image;
}

using Drawing = std::function<void(QPainter&)>;

// Runs one drawing on a fresh canvas. Two calls with the same size and ratio give images that
// differ only where the drawings do.
QImage Painted(QSize size, qreal ratio, const Drawing& draw) {
    QImage image = Canvas(size, ratio);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// The last column and row that something was drawn in, in screen pixels.
std::pair<int, int> LastPixel(const QImage& image) {
    // An image with nothing drawn in it keeps this pair, which the test of degenerate rectangles
    // expects.
    std::pair<int, int> last(-1, -1);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Partly transparent pixels count as well, so a blended edge is found, not just a
            // solid one.
            if (qAlpha(image.pixel(x, y)) != 0) {
                // Column and row are maximised separately: the pair is the far corner of the drawn
                // area, and the pixel at that corner need not itself be drawn.
                last = {std::max(last.first, x), std::max(last.second, y)};
            }
        }
    }
    return last;
}

// At scale 1.5 the frames of odd size end where the scaled size, rounded,
// does: half a pixel over is a pixel more (Qt 6.8's own frames end one short).
TEST(FrameStyle, OddSizesEndOnTheRoundedEdgeAtOneAndAHalf) {
    const QPalette palette = DistinctPalette();
    const QBrush fill = palette.button();
    struct Case {
        const char* name;
        QSize size;
        std::function<void(QPainter&, const QRect&)> draw;
        std::pair<int, int> last;
    };
    // The frames start at the origin, so the last pixel is the rounded scaled size less one. A
    // width of 75 gives 112.5, rounded to 113, so the last column is 112; a height of 20 gives
    // exactly 30, so the last row is 29. Likewise 13 gives 19.5, then 20, then 19.
    const Case cases[] = {
        {"button 75x20",
         {75, 20},
         [&](QPainter& p, const QRect& r) { FrameStyle::WinButton(p, r, palette, false, &fill); },
         {112, 29}},
        {"button 74x21",
         {74, 21},
         [&](QPainter& p, const QRect& r) { FrameStyle::WinButton(p, r, palette, true); },
         {110, 31}},
        {"panel 13x13",
         {13, 13},
         [&](QPainter& p, const QRect& r) { FrameStyle::WinPanel(p, r, palette, true, &fill); },
         {19, 19}},
        {"etched 185x193",
         {185, 193},
         [&](QPainter& p, const QRect& r) { FrameStyle::ShadeRect(p, r, palette, true, 1, 0); },
         {277, 289}},
    };
    for (const Case& c : cases) {
        // The area is two units larger than the frame each way, so a frame that ends too late
        // shows up as a larger last pixel.
        const QImage image = Painted(c.size + QSize(2, 2), 1.5, [&](QPainter& painter) {
            c.draw(painter, QRect(QPoint(0, 0), c.size));
        });
        EXPECT_EQ(LastPixel(image), c.last) << c.name;
    }
}

// Nothing to draw in, an empty rectangle or a negative one draws nothing and
// leaves the painter as it was.
TEST(FrameStyle, DegenerateRectanglesDrawNothing) {
    const QPalette palette = DistinctPalette();
    const QBrush fill = palette.base();
    // Each entry that takes a fill is given one, so a stray fill of an empty or negative rectangle
    // would be caught as well as a stray edge.
    const std::vector<std::pair<const char*, std::function<void(QPainter&, const QRect&)>>> frames =
        {{"button",
          [&](QPainter& p, const QRect& r) { FrameStyle::WinButton(p, r, palette, false, &fill); }},
         {"panel",
          [&](QPainter& p, const QRect& r) { FrameStyle::WinPanel(p, r, palette, true, &fill); }},
         {"etched",
          [&](QPainter& p, const QRect& r) {
              FrameStyle::ShadeRect(p, r, palette, true, 1, 1, &fill);
          }},
         {"shaded", [&](QPainter& p,
                        const QRect& r) { FrameStyle::ShadePanel(p, r, palette, true, 2, &fill); }},
         {"plain",
          [&](QPainter& p, const QRect& r) { FrameStyle::PlainRect(p, r, Qt::red, 1, &fill); }}};
    for (const auto& [name, draw] : frames) {
        // Zero width, zero height, and both negative. The offsets keep them inside the canvas, so
        // anything drawn by mistake lands where LastPixel can find it.
        for (const QRect& rect : {QRect(2, 2, 0, 5), QRect(2, 2, 5, 0), QRect(8, 8, -5, -3)}) {
            for (const qreal ratio : {1.0, 1.5}) {
                QImage image = Canvas(QSize(12, 12), ratio);
                QPainter painter(&image);
                // A marker colour that none of the frames is asked to draw in: a pen set by a
                // frame and not restored would replace it.
                painter.setPen(Qt::green);
                draw(painter, rect);
                EXPECT_EQ(painter.pen().color(), QColor(Qt::green)) << name;
                // The painter is still in scope when the image is read below, so it is ended by
                // hand first.
                painter.end();
                EXPECT_EQ(LastPixel(image), std::make_pair(-1, -1)) << name << " " << ratio;
            }
        }
        // This painter was never begun on a device. The rectangle is a valid one, so the inactive
        // painter is the sole reason to draw nothing; the check is that the call returns normally.
        QPainter inactive;
        draw(inactive, QRect(0, 0, 10, 10));
    }
}

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
// Whole and fractional scales, shared by the three comparisons below. At the fractional ones many
// edges fall between pixels, where a different rounding would show.
const qreal kRatios[] = {1.0, 1.25, 1.5, 1.75, 2.0, 3.0};

// On Qt 6.4 each frame is Qt's own, pixel for pixel, at every size to 40 by
// 40, scale, shading and fill.
TEST(FrameStyle, DrawsQt64sFramesPixelForPixel) {
    const QPalette palette = DistinctPalette();
    // Both sides take the same arguments, so one loop can drive them alike. The flag stands for
    // sunken or raised.
    struct Pair {
        const char* name;
        std::function<void(QPainter&, const QRect&, bool, const QBrush*)> ours, theirs;
    };
    const Pair pairs[] = {
        {"win button",
         [&](QPainter& p, const QRect& r, bool s, const QBrush* f) {
             FrameStyle::WinButton(p, r, palette, s, f);
         },
         [&](QPainter& p, const QRect& r, bool s, const QBrush* f) {
             qDrawWinButton(&p, r, palette, s, f);
         }},
        {"win panel",
         [&](QPainter& p, const QRect& r, bool s, const QBrush* f) {
             FrameStyle::WinPanel(p, r, palette, s, f);
         },
         [&](QPainter& p, const QRect& r, bool s, const QBrush* f) {
             qDrawWinPanel(&p, r, palette, s, f);
         }},
        {"shade rect 1/0",
         [&](QPainter& p, const QRect& r, bool s, const QBrush* f) {
             FrameStyle::ShadeRect(p, r, palette, s, 1, 0, f);
         },
         [&](QPainter& p, const QRect& r, bool s, const QBrush* f) {
             qDrawShadeRect(&p, r, palette, s, 1, 0, f);
         }},
        {"shade rect 2/1",
         [&](QPainter& p, const QRect& r, bool s, const QBrush* f) {
             FrameStyle::ShadeRect(p, r, palette, s, 2, 1, f);
         },
         [&](QPainter& p, const QRect& r, bool s, const QBrush* f) {
             qDrawShadeRect(&p, r, palette, s, 2, 1, f);
         }},
        {"shade panel 1",
         [&](QPainter& p, const QRect& r, bool s, const QBrush* f) {
             FrameStyle::ShadePanel(p, r, palette, s, 1, f);
         },
         [&](QPainter& p, const QRect& r, bool s, const QBrush* f) {
             qDrawShadePanel(&p, r, palette, s, 1, f);
         }},
        {"shade panel 2",
         [&](QPainter& p, const QRect& r, bool s, const QBrush* f) {
             FrameStyle::ShadePanel(p, r, palette, s, 2, f);
         },
         [&](QPainter& p, const QRect& r, bool s, const QBrush* f) {
             qDrawShadePanel(&p, r, palette, s, 2, f);
         }},
        {"plain rect 2",
         [&](QPainter& p, const QRect& r, bool s, const QBrush* f) {
             // A plain rectangle has no shading, so the flag picks the line colour instead and
             // both passes still test something different.
             FrameStyle::PlainRect(p, r, s ? Qt::blue : Qt::red, 2, f);
         },
         [&](QPainter& p, const QRect& r, bool s, const QBrush* f) {
             qDrawPlainRect(&p, r, s ? Qt::blue : Qt::red, 2, f);
         }},
    };
    // A fill of the edge's own colour, which the shaded panel avoids.
    const QBrush fills[] = {palette.base(), QBrush(palette.dark().color()),
                            QBrush(palette.light().color(), Qt::Dense4Pattern)};
    for (const Pair& pair : pairs) {
        for (const qreal ratio : kRatios) {
            for (int width = 1; width <= 40; ++width) {
                for (int height = 1; height <= 40; ++height) {
                    // The corner lies off the origin by different amounts in x and y, so the
                    // position is rounded along with the size, and a mix-up of the two axes would
                    // show.
                    const QRect rect(1, 2, width, height);
                    for (const bool sunken : {false, true}) {
                        // No fill, the plain base colour, and a third that changes with the size:
                        // 1 by 1 takes fills[2], the pattern, while 1 by 2 takes fills[0], the
                        // base colour again. The cast gives the list one element type; a bare
                        // nullptr beside the pointers would not compile.
                        for (const QBrush* fill : {static_cast<const QBrush*>(nullptr), &fills[0],
                                                   &fills[(width + height) % 3]}) {
                            // The rectangle starts at (1, 2), so this leaves two units free to its
                            // right and below it.
                            const QSize canvas(width + 3, height + 4);
                            const QImage ours = Painted(canvas, ratio, [&](QPainter& painter) {
                                pair.ours(painter, rect, sunken, fill);
                            });
                            const QImage theirs = Painted(canvas, ratio, [&](QPainter& painter) {
                                pair.theirs(painter, rect, sunken, fill);
                            });
                            // An assertion, not an expectation: the loops make 403,200 comparisons
                            // (7 pairs, 6 scales, 1600 sizes, 2 shadings, 3 fills), and the first
                            // mismatch ends the test with one message.
                            ASSERT_EQ(ours, theirs)
                                << pair.name << " " << width << "x" << height << " scale " << ratio
                                << (sunken ? " sunken" : " raised") << (fill ? " filled" : "");
                        }
                    }
                }
            }
        }
    }
}

// Through the style the frames are the Windows style's own, pixel for pixel,
// in each state the dialog gives its buttons, check boxes, fields, group
// boxes, panels, drop-down boxes and scroll bars.
TEST(FrameStyle, StyleElementsAreQt64sWindowsStyle) {
    // The test owns both styles; the smart pointers delete them when it ends.
    const std::unique_ptr<QStyle> ours(FrameStyle::CreateWindowsStyle());
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_TRUE(FrameStyle::IsFrameStyle(ours.get()));
    ASSERT_FALSE(FrameStyle::IsFrameStyle(windows.get()));
    // Over the Windows style itself, whose name the proxy cannot carry.
    const auto* proxy = qobject_cast<const QProxyStyle*>(ours.get());
    // Ends the test here if the style is not a proxy, since the next line dereferences the
    // pointer.
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->baseStyle()->name(), windows->name());
    const QPalette palette = DistinctPalette();
    using Element = std::function<void(const QStyle&, QPainter&, const QRect&, QStyle::State)>;
    // Wraps a primitive element and its option into a drawing that still needs a style, painter,
    // rectangle and state. The option's type is deduced, because passing it as a plain
    // QStyleOption would slice off the button and frame fields the style reads.
    const auto primitive = [&](QStyle::PrimitiveElement element, auto option) -> Element {
        // Captured by value: the option is a parameter of the outer lambda and is gone by the time
        // the element is drawn.
        return [=](const QStyle& style, QPainter& painter, const QRect& rect, QStyle::State state) {
            // The captured option is const here and is shared by all later draws, so each draw
            // fills in its own copy.
            auto copy = option;
            copy.rect = rect;
            copy.state = state;
            copy.palette = palette;
            style.drawPrimitive(element, &copy, &painter);
        };
    };
    // The same wrapping for control elements, which go through drawControl instead.
    const auto control = [&](QStyle::ControlElement element, auto option) -> Element {
        return [=](const QStyle& style, QPainter& painter, const QRect& rect, QStyle::State state) {
            auto copy = option;
            copy.rect = rect;
            copy.state = state;
            copy.palette = palette;
            style.drawControl(element, &copy, &painter);
        };
    };
    QStyleOptionButton defaultButton;
    defaultButton.features = QStyleOptionButton::DefaultButton;
    QStyleOptionFrame frame;
    frame.lineWidth = 2;
    QStyleOptionFrame thin;
    thin.lineWidth = 1;
    QStyleOptionFrame groupBox;
    groupBox.lineWidth = 1;
    groupBox.midLineWidth = 0;
    // A framed widget's drawing for one shape. The shadow is not set here; raised or sunken comes
    // with the state at drawing time.
    const auto shaped = [&](QFrame::Shape shape, int lineWidth, int midLineWidth) {
        QStyleOptionFrame option;
        option.frameShape = shape;
        option.lineWidth = lineWidth;
        option.midLineWidth = midLineWidth;
        return control(QStyle::CE_ShapedFrame, option);
    };
    // The entry "frame without option" passes a plain QStyleOption, which cannot be cast to a
    // frame option, so it covers the path where the style finds no line width.
    const std::vector<std::pair<std::string, Element>> elements = {
        {"push button", primitive(QStyle::PE_PanelButtonCommand, QStyleOptionButton())},
        {"default button", primitive(QStyle::PE_PanelButtonCommand, defaultButton)},
        {"check box", primitive(QStyle::PE_IndicatorCheckBox, QStyleOption())},
        {"frame", primitive(QStyle::PE_Frame, frame)},
        {"frame without option", primitive(QStyle::PE_Frame, QStyleOption())},
        {"line edit", primitive(QStyle::PE_PanelLineEdit, frame)},
        {"menu frame", primitive(QStyle::PE_FrameMenu, frame)},
        {"thin menu frame", primitive(QStyle::PE_FrameMenu, thin)},
        {"group box", primitive(QStyle::PE_FrameGroupBox, groupBox)},
        {"box", shaped(QFrame::Box, 1, 1)},
        {"panel", shaped(QFrame::Panel, 2, 0)},
        {"win panel", shaped(QFrame::WinPanel, 2, 0)},
        {"styled panel", shaped(QFrame::StyledPanel, 2, 0)},
        {"scroll bar down", control(QStyle::CE_ScrollBarAddLine, QStyleOption())},
        {"scroll bar up", control(QStyle::CE_ScrollBarSubLine, QStyleOption())},
        {"scroll bar slider", control(QStyle::CE_ScrollBarSlider, QStyleOption())},
    };
    using S = QStyle::StateFlag;
    // Each element is drawn in all of these, including states that mean nothing to it, where the
    // two styles must still agree. State_None lacks the enabled flag and so stands for disabled.
    const QStyle::State states[] = {
        S::State_None,
        S::State_Enabled | S::State_Raised,
        S::State_Enabled | S::State_Sunken,
        S::State_Enabled | S::State_On,
        S::State_Enabled | S::State_Off,
        S::State_Enabled | S::State_NoChange,
        S::State_Enabled | S::State_Horizontal,
        S::State_Enabled | S::State_Horizontal | S::State_Sunken,
    };
    // From 1 by 1, smaller than a frame's own edges, up to ordinary sizes, with odd, even and
    // unequal sides.
    const QSize sizes[] = {{1, 1}, {3, 3}, {5, 6}, {13, 13}, {16, 16}, {17, 21}, {40, 23}};
    for (const auto& element : elements) {
        // Plain references and not a structured binding, because the lambdas below capture draw
        // and C++17 does not let a lambda capture a structured binding.
        const std::string& name = element.first;
        const Element& draw = element.second;
        for (const qreal ratio : kRatios) {
            for (const QSize size : sizes) {
                for (const QStyle::State state : states) {
                    const QRect rect(QPoint(1, 1), size);
                    // One unit free before the rectangle and two after it.
                    const QSize canvas = size + QSize(3, 3);
                    const QImage mine = Painted(canvas, ratio, [&](QPainter& painter) {
                        draw(*ours, painter, rect, state);
                    });
                    const QImage qt = Painted(canvas, ratio, [&](QPainter& painter) {
                        draw(*windows, painter, rect, state);
                    });
                    ASSERT_EQ(mine, qt) << name << " " << size.width() << "x" << size.height()
                                        << " scale " << ratio << " state " << state;
                }
            }
        }
    }
}

// The drop-down box: its frame, its button raised and pressed, its field
// with and without focus, drawn as the Windows style draws them.
TEST(FrameStyle, ComboBoxIsQt64sWindowsStyle) {
    const std::unique_ptr<QStyle> ours(FrameStyle::CreateWindowsStyle());
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    for (const qreal ratio : kRatios) {
        for (const QSize size : {QSize(121, 21), QSize(80, 20), QSize(33, 17)}) {
            for (const bool frame : {true, false}) {
                for (const bool pressed : {false, true}) {
                    for (const bool focus : {false, true}) {
                        // Built anew for each combination, so flags added for focus or a press do
                        // not carry over to the next one.
                        QStyleOptionComboBox option;
                        option.rect = QRect(QPoint(1, 1), size);
                        option.palette = DistinctPalette();
                        option.frame = frame;
                        option.state = QStyle::State_Enabled;
                        if (focus) {
                            option.state |= QStyle::State_HasFocus;
                        }
                        if (pressed) {
                            // The style draws the arrow button pressed when the state is sunken
                            // and the arrow is the active part; with one of the two alone it stays
                            // raised.
                            option.state |= QStyle::State_Sunken;
                            option.activeSubControls = QStyle::SC_ComboBoxArrow;
                        }
                        // Both styles draw from the same option on separate canvases, so any
                        // difference comes from the style.
                        const auto draw = [&](const QStyle& style) {
                            return Painted(size + QSize(3, 3), ratio, [&](QPainter& painter) {
                                style.drawComplexControl(QStyle::CC_ComboBox, &option, &painter);
                            });
                        };
                        ASSERT_EQ(draw(*ours), draw(*windows))
                            << size.width() << "x" << size.height() << " scale " << ratio
                            << " frame " << frame << " pressed " << pressed << " focus " << focus;
                    }
                }
            }
        }
    }
}
#endif

}  // namespace
