// SPDX-License-Identifier: MIT
#include "controls/image.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "controls/access/interface_factory.h"
#include "controls/base/image_file.h"

namespace {

// Paints a picture file from the control's top-left corner. TImage stores the path and requests a
// repaint; painting reads the file through ReadPicture and keeps a cropped copy, which later
// paints reuse until PictureScale gives another step. The accessibility factory wraps these
// widgets as graphics and answers null for other objects.
class ImageWidget : public QWidget {
public:
    using QWidget::QWidget;
    QString path;

protected:
    void paintEvent(QPaintEvent*) override {
        // The window may have moved to a screen of another scale since.
        const int scale = PictureScale(devicePixelRatioF());
        // A failed read leaves picture_ null, so the next paint tries the file again.
        if ((picture_.isNull() || scale != scale_) && !path.isEmpty()) {
            scale_ = scale;
            const QImage whole = ReadPicture(path, scale);
            // Only the top-left part is ever shown; keep no more than that.
            const qreal ratio = whole.devicePixelRatio();
            // The crop is counted in picture pixels: a 100 by 50 control keeps 200 by 100 of a
            // picture with ratio 2.
            picture_ = whole.copy(QRect(QPoint(0, 0), (QSizeF(size()) * ratio).toSize()));
            picture_.setDevicePixelRatio(ratio);
        }
        QPainter painter(this);
        DrawPicture(painter, QPoint(0, 0), picture_);
    }

private:
    QImage picture_;
    int scale_ = 0;
};

}  // namespace

TImage::TImage(TWinControl* parent) : TControl(parent, new ImageWidget(parent->ClientWidget())) {
    Accessibility::InstallInterface<ImageWidget, Accessibility::InRole<QAccessible::Graphic>>();
    StackUnderWindowedSiblings();
}

void TImage::SetPictureResource(const std::string& path) {
    auto* widget = static_cast<ImageWidget*>(Widget());
    if (widget->path == QString::fromStdString(path)) {
        return;
    }
    widget->path = QString::fromStdString(path);
    widget->update();
}
