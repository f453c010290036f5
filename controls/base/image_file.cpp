// SPDX-License-Identifier: MIT
#include "controls/base/image_file.h"

#include <QFile>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

// Loads pictures by a format named in advance and draws them according to their own pixel ratio.
// ReadPicture chooses between a finer PNG and the picture itself, and ReadImage does the decoding
// for both.
QImage ReadImage(const QString& path, const char* format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

int PictureScale(qreal ratio) {
    return ratio > 1 ? 2 : 1;
}

QImage ReadPicture(const QString& path, int scale) {
    const bool bitmap = path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
    if (scale == 2 && bitmap) {
        const QString finer = path.chopped(4) + QStringLiteral("@2x.png");
        if (QFile::exists(finer)) {
            QImage image = ReadImage(finer, "PNG");
            if (!image.isNull()) {
                image.setDevicePixelRatio(2);
                return image;
            }
        }
    }
    return ReadImage(path, bitmap ? "BMP" : "PNG");
}

void DrawPicture(QPainter& painter, QPoint at, const QImage& picture) {
    const qreal pixelsPerPicturePixel =
        painter.device()->devicePixelRatioF() / picture.devicePixelRatio();
    painter.save();
    // A 2x picture on a 1.5 screen gives 0.75 and is smoothed; a 1x picture on a 2.0 screen gives
    // 2 and stays sharp.
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          pixelsPerPicturePixel != std::round(pixelsPerPicturePixel));
    painter.drawImage(at, picture);
    painter.restore();
}
