// SPDX-License-Identifier: MIT
#include "controls/image.h"
#include "controls/screen_accessible.h"

#include <QAccessibleWidget>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "controls/image_file.h"
#include "controls/look.h"

namespace {

class ImageWidget : public QWidget {
public:
    using QWidget::QWidget;
    QString path;

protected:
    void paintEvent(QPaintEvent*) override {
        if (picture_.isNull() && !path.isEmpty()) {
            // Only the top-left part is ever shown; keep no more than that.
            picture_ = ReadImage(path, "BMP").copy(rect());
        }
        QPainter painter(this);
        ScalePicturesEvenly(painter);
        painter.drawImage(0, 0, picture_);
    }

private:
    QImage picture_;
};

QAccessibleInterface* ImageFactory(const QString&, QObject* object) {
    auto* image = dynamic_cast<ImageWidget*>(object);
    return image != nullptr
               ? AssistiveView::Wrap(object, new QAccessibleWidget(image, QAccessible::Graphic))
               : nullptr;
}

}  // namespace

TImage::TImage(TWinControl* parent) : TControl(parent, new ImageWidget(parent->ClientWidget())) {
    QAccessible::installFactory(ImageFactory);
    StackUnderWindowedSiblings();
}

void TImage::SetPictureResource(const std::string& path) {
    auto* widget = static_cast<ImageWidget*>(Widget());
    widget->path = QString::fromStdString(path);
    widget->update();
}
