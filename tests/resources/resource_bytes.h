// SPDX-License-Identifier: MIT
// Reading the embedded artwork and the little-endian fields of its file formats.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <tuple>

// The bytes of ":/datum/<name>", or an empty array when it is not embedded.
inline QByteArray Embedded(const QString& name) {
    QFile file(QStringLiteral(":/datum/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline quint32 ReadLittleEndian(const QByteArray& bytes, qsizetype offset, int size) {
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<quint8>(bytes.at(offset + i));
    }
    return value;
}
inline quint16 ReadU16(const QByteArray& bytes, qsizetype offset) {
    return static_cast<quint16>(ReadLittleEndian(bytes, offset, 2));
}
inline quint32 ReadU32(const QByteArray& bytes, qsizetype offset) {
    return ReadLittleEndian(bytes, offset, 4);
}
inline qint32 ReadI32(const QByteArray& bytes, qsizetype offset) {
    return static_cast<qint32>(ReadLittleEndian(bytes, offset, 4));
}

// A colour as GoogleTest prints it readably.
using Colour = std::tuple<int, int, int>;
inline Colour ColourAt(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
}
