#include "controls/spin_button.h"

#include <qdrawutil.h>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "controls/look.h"
#include "controls/mouse_capture.h"
#include "controls/repeat_timer.h"

namespace {

// The glyph's bottom-left colour marks its transparent pixels.
QImage LoadGlyph(const QString& path) {
    QImage image = ReadImage(path, "BMP").convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        return image;
    }
    const QRgb transparent = image.pixel(0, image.height() - 1) & 0xFFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y) & 0xFFFFFFu;
            image.setPixel(x, y, rgb == transparent ? 0u : (0xFF000000u | rgb));
        }
    }
    return image;
}

const QImage& Glyph(TSpinButton::Half half) {
    static const QImage up = LoadGlyph(QStringLiteral(":/datum/spin_up.bmp"));
    static const QImage down = LoadGlyph(QStringLiteral(":/datum/spin_down.bmp"));
    return half == TSpinButton::Half::Up ? up : down;
}

class SpinButtonWidget : public QWidget {
public:
    SpinButtonWidget(TSpinButton& owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintHalf(painter, TSpinButton::Half::Up, QRect(0, 0, width(), owner_.UpperHeight()));
        PaintHalf(painter, TSpinButton::Half::Down,
                  QRect(0, owner_.LowerTop(), width(), height() - owner_.LowerTop()));
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            owner_.Press(event->position().toPoint().x(), event->position().toPoint().y());
        }
    }
    // The second press of a double click is a press of its own.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override {
        owner_.Move(event->position().toPoint().x(), event->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            owner_.Release(event->position().toPoint().x(), event->position().toPoint().y());
        }
    }

private:
    void PaintHalf(QPainter& painter, TSpinButton::Half half, const QRect& face) {
        const bool down = owner_.DrawnDown(half);
        const QBrush fill = palette().button();
        qDrawWinButton(&painter, face, palette(), down, &fill);
        const QImage& glyph = Glyph(half);
        // Centred, with a spare pixel to the left and top; pressed moves it by one.
        const int shift = down ? 1 : 0;
        const int x = face.x() + (face.width() - glyph.width() + 1) / 2 + shift;
        const int y = face.y() + (face.height() - glyph.height() + 1) / 2 + shift;
        ScalePicturesEvenly(painter);
        painter.drawImage(x, y, glyph);
    }

    TSpinButton& owner_;
};

}  // namespace

TSpinButton::TSpinButton(TWinControl* parent)
    : TWinControl(parent, new SpinButtonWidget(*this, parent->ClientWidget())),
      repeat_(std::make_unique<RepeatTimer>([this] { RepeatTick(); }, Widget())) {
    SetTabStop(false);
    ApplyLook();
}

TSpinButton::~TSpinButton() {
    MouseCapture::Release(this);
}

void TSpinButton::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, std::max(width, kMinWidth), height);
}

void TSpinButton::SetTabStop(bool tabStop) {
    TWinControl::SetTabStop(tabStop);
    if (!tabStop) {
        Widget()->setFocusPolicy(Qt::NoFocus);
    }
}

int TSpinButton::UpperHeight() const {
    return Height() / 2;
}
int TSpinButton::LowerTop() const {
    return UpperHeight() - 1;
}

TSpinButton::Half TSpinButton::HalfAt(int x, int y) const {
    if (x < 0 || x >= Width() || y < 0 || y >= Height()) {
        return Half::None;
    }
    return y >= LowerTop() ? Half::Down : Half::Up;
}

void TSpinButton::Press(int x, int y) {
    const Half half = HalfAt(x, y);
    if (half == Half::None) {
        return;
    }
    if (focusControl_ != nullptr && !focusControl_->Focused() && focusControl_->CanFocus()) {
        focusControl_->SetFocus();
    }
    pressed_ = half;
    over_ = true;
    MouseCapture::Set(this, [this] { CancelPress(); });
    repeat_->Start();
    Widget()->update();
}

void TSpinButton::Move(int x, int y) {
    if (pressed_ == Half::None) {
        return;
    }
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
    const Half half = pressed_;
    const bool over = HalfAt(x, y) == half;
    CancelPress();
    MouseCapture::Release(this);
    if (over) {
        Click(half);
    }
}

void TSpinButton::CancelPress() {
    repeat_->Stop();
    pressed_ = Half::None;
    over_ = false;
    Widget()->update();
}

void TSpinButton::RepeatTick() {
    if (over_) {
        Click(pressed_);
    }
}

void TSpinButton::Click(Half half) {
    RaiseEvent(half == Half::Up ? OnUpClick : OnDownClick, this);
}
