// SPDX-License-Identifier: MIT
#pragma once
// Reading the pictures and icons built into the program.
#include <QImage>
#include <QString>

// Reads an image of a known format; naming it spares loading every image plugin
// to guess the format, which would slow the start.
QImage ReadImage(const QString& path, const char* format);
