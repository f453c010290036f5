// SPDX-License-Identifier: MIT
#include "controls/image_file.h"

#include <QImageReader>

// Reads BMP and PNG pictures by their file name and draws them. PictureScale reduces a screen
// ratio to step 1 or 2, ReadPicture chooses the file for that step, and DrawPicture decides
// whether to smooth it.
QImage ReadImage(const QString& path, const char* format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
