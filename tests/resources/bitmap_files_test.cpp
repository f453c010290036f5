// SPDX-License-Identifier: MIT
// The four bitmap files byte for byte: headers, row padding and the glyphs' unused fourth byte.
#include <gtest/gtest.h>

#include <QImage>

#include "resource_bytes.h"

namespace {

// Takes each listed bitmap from the embedded resources and checks its header fields against one
// table row, its unused bytes against zero, and its decoding by Qt. SetUp fetches the raw bytes
// and checks their count first, so the tests can index at fixed offsets. The numbers in a row
// depend on each other: 675 pixels of 3 bytes, padded to 2028, times 506 rows give 1,026,168, and
// 54 bytes of headers make 1,026,222.
struct BitmapShape {
    const char* name;
    quint32 fileSize;
    qint32 width;
    qint32 height;
    quint16 bitsPerPixel;
    quint32 imageSize;
};

void PrintTo(const BitmapShape& shape, std::ostream* out) {
    *out << shape.name;
}

class BitmapFile : public testing::TestWithParam<BitmapShape> {
protected:
    void SetUp() override {
        bytes = Embedded(QString::fromLatin1(GetParam().name));
        // A fatal failure here makes googletest skip the test body, so a short file is not indexed
        // past its end.
        ASSERT_EQ(bytes.size(), qsizetype(GetParam().fileSize));
    }
    QByteArray bytes;
};

TEST_P(BitmapFile, HeadersHoldExactlyTheListedFields) {
    const BitmapShape& shape = GetParam();
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(ReadU32(bytes, 2), shape.fileSize);
    EXPECT_EQ(ReadU16(bytes, 6), 0);
    EXPECT_EQ(ReadU16(bytes, 8), 0);
    EXPECT_EQ(ReadU32(bytes, 10), 54u) << "pixel data offset";
    EXPECT_EQ(ReadU32(bytes, 14), 40u) << "info header size";
    EXPECT_EQ(ReadI32(bytes, 18), shape.width);
    EXPECT_EQ(ReadI32(bytes, 22), shape.height) << "positive: rows stored bottom-up";
    EXPECT_EQ(ReadU16(bytes, 26), 1) << "planes";
    EXPECT_EQ(ReadU16(bytes, 28), shape.bitsPerPixel);
    EXPECT_EQ(ReadU32(bytes, 30), 0u) << "compression BI_RGB";
    EXPECT_EQ(ReadU32(bytes, 34), shape.imageSize);
    EXPECT_EQ(ReadI32(bytes, 38), 0) << "horizontal resolution";
    EXPECT_EQ(ReadI32(bytes, 42), 0) << "vertical resolution";
    EXPECT_EQ(ReadU32(bytes, 46), 0u) << "colours used";
    EXPECT_EQ(ReadU32(bytes, 50), 0u) << "colours important";
}

TEST_P(BitmapFile, BytesBesideTheColoursAreZero) {
    const BitmapShape& shape = GetParam();
    const int pixelSize = shape.bitsPerPixel / 8;
    // Rounds the row up to whole 32-bit words: 675 * 3 = 2025 becomes 2028, while 9 * 4 = 36 stays
    // as it is.
    const int stride = (shape.width * pixelSize + 3) / 4 * 4;
    ASSERT_EQ(quint32(stride * shape.height), shape.imageSize);
    int nonZero = 0;
    for (int row = 0; row < shape.height; ++row) {
        const qsizetype start = 54 + qsizetype(row) * stride;
        // A fourth byte exists only in 32-bit pixels, so 24-bit files skip this loop.
        for (int x = 0; pixelSize == 4 && x < shape.width; ++x) {
            nonZero += bytes.at(start + x * 4 + 3) != 0;
        }
        for (int padding = shape.width * pixelSize; padding < stride; ++padding) {
            nonZero += bytes.at(start + padding) != 0;
        }
    }
    EXPECT_EQ(nonZero, 0);
}

TEST_P(BitmapFile, LoadsAsAnImageOfItsSize) {
    const QImage image(QStringLiteral(":/datum/") + QString::fromLatin1(GetParam().name));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), GetParam().width);
    EXPECT_EQ(image.height(), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(
    Artwork, BitmapFile,
    testing::Values(BitmapShape{"clock_face.bmp", 1'026'222, 675, 506, 24, 1'026'168},
                    BitmapShape{"world_map.bmp", 1'026'222, 675, 506, 24, 1'026'168},
                    BitmapShape{"spin_up.bmp", 270, 9, 6, 32, 216},
                    BitmapShape{"spin_down.bmp", 270, 9, 6, 32, 216}),
    [](const testing::TestParamInfo<BitmapShape>& info) {
        // Test names may not contain a dot, so "spin_up.bmp" becomes "spin_up".
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

}  // namespace
