#include "controls/image.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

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

}  // namespace

TImage::TImage(TWinControl* parent) : TControl(parent, new ImageWidget(parent->ClientWidget())) {
    StackUnderWindowedSiblings();
}

void TImage::SetPictureResource(const std::string& path) {
    auto* widget = static_cast<ImageWidget*>(Widget());
    widget->path = QString::fromStdString(path);
    widget->update();
}
