// SPDX-License-Identifier: MIT
#pragma once
// Reading the pictures and icons built into the program, and drawing them on
// screens of any scale.
#include <QImage>
#include <QPoint>
#include <QString>

class QPainter;

// Reads an image of a known format; naming it spares loading every image plugin
// to guess the format, which would slow the start.
QImage ReadImage(const QString& path, const char* format);

// The scale a picture is drawn at for a screen of `ratio` device pixels per
// pixel: 1 up to 1, otherwise 2, since reducing a finer drawing looks better
// than enlarging a coarser one.
int PictureScale(qreal ratio);
// A built-in picture as drawn for `scale`: at 2 "name@2x.png" beside
// "name.bmp", at 1 (or where there is no finer version) the picture itself.
// The image's device pixel ratio is its scale, so it covers the picture's
// natural size in the dialog's pixels.
QImage ReadPicture(const QString& path, int scale);
// Draws a picture with its top-left corner at `at`: pixel for pixel where its
// pixels meet the screen's one to one or in whole multiples, filtered
// smoothly where they do not (repeating every other pixel would be uneven).
void DrawPicture(QPainter& painter, QPoint at, const QImage& picture);
