// SPDX-License-Identifier: MIT
#include "controls/spin_button.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "controls/access/accessible.h"
#include "controls/access/interface_factory.h"
#include "controls/base/bounds_rect.h"
#include "controls/base/frame_style.h"
#include "controls/base/image_file.h"
#include "controls/base/mouse_capture.h"
#include "controls/base/repeat_timer.h"

namespace {

// The glyph's bottom-left colour marks its transparent pixels.
QImage LoadGlyph(const QString& path, int scale) {
    const QImage picture = ReadPicture(path, scale);
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // PaintHalf centres the glyph by its size in device-independent pixels, so the converted image
    // has to carry the ratio of the picture it came from.
    image.setDevicePixelRatio(picture.devicePixelRatio());
    if (image.isNull()) {
        return image;
    }
    // Alpha is masked off here and in the loop, so the match is on colour alone. The pixel is read
    // only after the null check, since a null image has no bottom-left corner.
    const QRgb transparent = image.pixel(0, image.height() - 1) & 0xFFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y) & 0xFFFFFFu;
            // Every pixel of the marker colour turns fully transparent, also one enclosed by the
            // drawing; all others are made fully opaque, whatever alpha they were read with.
            image.setPixel(x, y, rgb == transparent ? 0u : (0xFF000000u | rgb));
        }
    }
    return image;
}

// Each glyph as drawn for screens of scale 1 and of scale 2.
const QImage& Glyph(TSpinButton::Half half, int scale) {
    // Loaded on the first call and kept for the rest of the run, so the returned reference stays
    // valid and later paints read no files.
    static const QImage up[] = {LoadGlyph(QStringLiteral(":/datum/spin_up.bmp"), 1),
                                LoadGlyph(QStringLiteral(":/datum/spin_up.bmp"), 2)};
    static const QImage down[] = {LoadGlyph(QStringLiteral(":/datum/spin_down.bmp"), 1),
                                  LoadGlyph(QStringLiteral(":/datum/spin_down.bmp"), 2)};
    // Any scale other than 2 falls back to the picture for scale 1.
    return (half == TSpinButton::Half::Up ? up : down)[scale == 2 ? 1 : 0];
}

// Painting, the accessible rectangles and the accessible press all go through this, so they agree
// on where a half lies.
QRect HalfRect(const TSpinButton& button, TSpinButton::Half half) {
    return ToRect(button.HalfBounds(half));
}

class SpinButtonWidget : public QWidget {
public:
    // Runs while the owner's base class is still being built, so it may only bind the reference
    // and must not call into the owner.
    SpinButtonWidget(TSpinButton& owner, QWidget* parent) : QWidget(parent), owner_(owner) {}
    TSpinButton& Owner() const { return owner_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintHalf(painter, TSpinButton::Half::Up);
        // Drawn second, because the halves share one row of pixels and the lower half's top edge
        // covers it.
        PaintHalf(painter, TSpinButton::Half::Down);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            owner_.Press(event->position().toPoint().x(), event->position().toPoint().y());
        }
    }
    // The second press of a double click is a press of its own.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Passed on whatever the buttons are; the owner ignores moves while no half is pressed.
        owner_.Move(event->position().toPoint().x(), event->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            owner_.Release(event->position().toPoint().x(), event->position().toPoint().y());
        }
    }

private:
    void PaintHalf(QPainter& painter, TSpinButton::Half half) {
        const QRect face = HalfRect(owner_, half);
        const bool down = owner_.DrawnDown(half);
        const QBrush fill = palette().button();
        FrameStyle::WinButton(painter, face, palette(), down, &fill);
        const QImage& glyph = Glyph(half, PictureScale(devicePixelRatioF()));
        const QSize size = glyph.deviceIndependentSize().toSize();
        // Centred, with a spare pixel to the left and top; pressed moves it by one.
        const int shift = down ? 1 : 0;
        // Adding one before halving puts an odd leftover pixel in front: a glyph 7 wide on a face
        // 20 wide starts at (20 - 7 + 1) / 2 = 7, leaving 7 pixels left and 6 right.
        const int x = face.x() + (face.width() - size.width() + 1) / 2 + shift;
        const int y = face.y() + (face.height() - size.height() + 1) / 2 + shift;
        DrawPicture(painter, QPoint(x, y), glyph);
    }

    TSpinButton& owner_;
};

using Accessibility::Later;
using Accessibility::PartAccessible;

// One arrow of a spin button, a push button whose press is a click on it.
class SpinHalfAccessible : public PartAccessible, public QAccessibleActionInterface {
public:
    SpinHalfAccessible(TSpinButton& button, TSpinButton::Half half)
        : PartAccessible(button.Widget()), button_(button), half_(half) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) {
            // The cast matters: the action interface is a second base at its own address, and the
            // caller takes the void pointer to be exactly that type.
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) {
            return {};
        }
        return half_ == TSpinButton::Half::Up ? QStringLiteral("omhoog") : QStringLiteral("omlaag");
    }
    QRect rect() const override { return ToScreen(HalfRect(button_, half_)); }
    QAccessible::Role role() const override { return QAccessible::PushButton; }
    QAccessible::State state() const override {
        QAccessible::State state = WidgetState();
        state.pressed = button_.DrawnDown(half_);
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction()) {
            return;
        }
        // The closure holds the button and the half instead of this object, so it does not depend
        // on the accessible part still existing when it runs.
        TSpinButton* button = &button_;
        const TSpinButton::Half half = half_;
        Later(Widget(), [button, half] {
            // Pressing and releasing at one point takes the same path as the mouse, including the
            // move of focus, and ends in one click. The centre is worked out when the closure
            // runs, so it follows a resize made in between.
            const QPoint centre = HalfRect(*button, half).center();
            button->Press(centre.x(), centre.y());
            button->Release(centre.x(), centre.y());
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TSpinButton& button_;
    TSpinButton::Half half_;
};

class SpinButtonAccessible : public QAccessibleWidget {
public:
    explicit SpinButtonAccessible(SpinButtonWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Grouping), button_(widget->Owner()) {}

    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index > 1) {
            return nullptr;
        }
        const auto half = index == 0 ? TSpinButton::Half::Up : TSpinButton::Half::Down;
        return halves_.At(static_cast<size_t>(index),
                          [this, half] { return new SpinHalfAccessible(button_, half); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return halves_.IndexOf(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            if (child(i)->rect().contains(x, y)) {
                return child(i);
            }
        }
        return nullptr;
    }

private:
    TSpinButton& button_;
    Accessibility::Parts<2> halves_;
};

}  // namespace

TSpinButton::TSpinButton(TWinControl* parent)
    : TWinControl(parent, new SpinButtonWidget(*this, parent->ClientWidget())),
      repeat_(std::make_unique<RepeatTimer>([this] { RepeatTick(); }, Widget())) {
    Accessibility::InstallInterface<SpinButtonWidget, SpinButtonAccessible>();
    SetTabStop(false);
    ApplyLook();
}

TSpinButton::~TSpinButton() {
    // The callback handed to the capture in Press holds this pointer, so the capture must not
    // outlive the button.
    MouseCapture::Release(this);
}

void TSpinButton::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, std::max(width, kMinWidth), height);
}

void TSpinButton::SetTabStop(bool tabStop) {
    TWinControl::SetTabStop(tabStop);
    if (!tabStop) {
        // Comes after the base call so that it has the last word: without a tab stop the button
        // takes no focus from a click either.
        Widget()->setFocusPolicy(Qt::NoFocus);
    }
}

Bounds TSpinButton::HalfBounds(Half half) const {
    const int upperHeight = Height() / 2;
    // The halves overlap by one row so that their borders share a line. At height 21 the upper
    // half covers rows 0 to 9 and the lower one rows 9 to 20.
    const int lowerTop = upperHeight - 1;
    if (half == Half::Up) {
        return {0, 0, Width(), upperHeight};
    }
    return {0, lowerTop, Width(), Height() - lowerTop};
}

TSpinButton::Half TSpinButton::HalfAt(int x, int y) const {
    if (x < 0 || x >= Width() || y < 0 || y >= Height()) {
        return Half::None;
    }
    // The shared row counts as the lower half: at height 21, y = 8 is Up and y = 9 is Down.
    return y >= HalfBounds(Half::Down).top ? Half::Down : Half::Up;
}

void TSpinButton::Press(int x, int y) {
    const Half half = HalfAt(x, y);
    if (half == Half::None) {
        return;
    }
    // Focus moves before the press is recorded, so code that runs on the focus change finds this
    // press not yet begun.
    if (focusControl_ != nullptr && !focusControl_->Focused() && focusControl_->CanFocus()) {
        focusControl_->SetFocus();
    }
    pressed_ = half;
    over_ = true;
    // If the capture calls back, the press ends without a final click.
    MouseCapture::Set(this, [this] { CancelPress(); });
    repeat_->Start();
    Widget()->update();
}

void TSpinButton::Move(int x, int y) {
    if (pressed_ == Half::None) {
        return;
    }
    // Sliding onto the other half counts as leaving; the pressed half stays the same until the
    // press ends.
    const bool over = HalfAt(x, y) == pressed_;
    if (over != over_) {
        over_ = over;
        Widget()->update();
    }
}

void TSpinButton::Release(int x, int y) {
    if (pressed_ == Half::None) {
        return;
    }
    // Copied first, because CancelPress clears pressed_.
    const Half half = pressed_;
    const bool over = HalfAt(x, y) == half;
    CancelPress();
    MouseCapture::Release(this);
    if (over) {
        // Comes last, so an event handler finds the timer stopped, the button up and the capture
        // released.
        Click(half);
    }
}

void TSpinButton::CancelPress() {
    // Puts the button back at rest without raising an event or giving up the capture; Release does
    // that itself.
    repeat_->Stop();
    pressed_ = Half::None;
    over_ = false;
    Widget()->update();
}

void TSpinButton::RepeatTick() {
    // The timer keeps running while the pointer is off the half, so repeating resumes when it
    // slides back. Release clicks as well: three ticks and a release over the half make four
    // clicks.
    if (over_) {
        Click(pressed_);
    }
}

void TSpinButton::Click(Half half) {
    // Anything but Up raises the down event, so callers must rule out None first; RepeatTick can
    // rely on over_ being true only during a press.
    RaiseEvent(half == Half::Up ? OnUpClick : OnDownClick, this);
}
