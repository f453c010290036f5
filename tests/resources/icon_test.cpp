// SPDX-License-Identifier: MIT
// The application icon: its file layout, what it shows, and the PNG copies for desktops.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QRect>

#include <set>

#include "resource_bytes.h"

namespace {

// The standard 16-colour palette in its Windows order.
const Colour kPalette[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                             {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                             {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                             {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
const Colour kNavy{0, 0, 128};
const Colour kMaroon{128, 0, 0};
const Colour kWhite{255, 255, 255};
const Colour kSilver{192, 192, 192};
const Colour kGrey{128, 128, 128};
const Colour kBlack{0, 0, 0};

struct IconEntry {
    int size;
    quint32 bytes;
    quint32 offset;
};
const IconEntry kEntries[] = {{32, 744, 6 + 2 * 16}, {16, 296, 6 + 2 * 16 + 744}};

TEST(IconFile, DirectoryListsTheLargerImageFirst) {
    const QByteArray ico = Embedded(QStringLiteral("datum.ico"));
    ASSERT_EQ(ico.size(), 6 + 2 * 16 + 744 + 296);
    EXPECT_EQ(ReadU16(ico, 0), 0);
    EXPECT_EQ(ReadU16(ico, 2), 1) << "type: icon";
    EXPECT_EQ(ReadU16(ico, 4), 2) << "image count";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kEntries[i].size);
        const qsizetype entry = 6 + 16 * i;
        EXPECT_EQ(quint8(ico.at(entry)), kEntries[i].size) << "width";
        EXPECT_EQ(quint8(ico.at(entry + 1)), kEntries[i].size) << "height";
        EXPECT_EQ(quint8(ico.at(entry + 2)), 16) << "colours";
        EXPECT_EQ(quint8(ico.at(entry + 3)), 0) << "reserved";
        EXPECT_EQ(ReadU16(ico, entry + 4), 1) << "planes";
        EXPECT_EQ(ReadU16(ico, entry + 6), 4) << "bits per pixel";
        EXPECT_EQ(ReadU32(ico, entry + 8), kEntries[i].bytes);
        EXPECT_EQ(ReadU32(ico, entry + 12), kEntries[i].offset);
    }
}

TEST(IconFile, ImagesAre4BitWithTheStandardPaletteAndAMask) {
    const QByteArray ico = Embedded(QStringLiteral("datum.ico"));
    ASSERT_EQ(ico.size(), 6 + 2 * 16 + 744 + 296);
    for (const IconEntry& entry : kEntries) {
        SCOPED_TRACE(entry.size);
        const qsizetype header = entry.offset;
        EXPECT_EQ(ReadU32(ico, header), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(ReadI32(ico, header + 4), entry.size);
        EXPECT_EQ(ReadI32(ico, header + 8), 2 * entry.size) << "pixels and mask stacked";
        EXPECT_EQ(ReadU16(ico, header + 12), 1);
        EXPECT_EQ(ReadU16(ico, header + 14), 4);
        EXPECT_EQ(ReadU32(ico, header + 16), 0u) << "BI_RGB";
        for (int i = 0; i < 16; ++i) {
            const qsizetype colour = header + 40 + 4 * i;
            EXPECT_EQ((Colour{quint8(ico.at(colour + 2)), quint8(ico.at(colour + 1)),
                              quint8(ico.at(colour))}),
                      kPalette[i])
                << "palette entry " << i;
        }
        // 40 + 64 of palette + 4-bit rows + 1-bit rows, each row a whole number of 32-bit words.
        const int pixelRow = (entry.size * 4 + 31) / 32 * 4;
        const int maskRow = (entry.size + 31) / 32 * 4;
        EXPECT_EQ(40 + 64 + entry.size * (pixelRow + maskRow), int(entry.bytes));
    }
}

std::vector<QImage> IconImages() {
    QImageReader reader(QStringLiteral(":/datum/datum.ico"));
    std::vector<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

QRect BoundsOf(const QImage& image, const Colour& colour) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) && ColourAt(image, x, y) == colour) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// A calendar sheet: a title bar at the top left, and a dark red ring, as thick as
// the sheet's lines, around one white day cell.
void ExpectCalendarSheet(const QImage& image) {
    const int size = image.width();
    SCOPED_TRACE(size);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "transparent around the sheet";
    std::set<Colour> colours;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (qAlpha(image.pixel(x, y))) {
                colours.insert(ColourAt(image, x, y));
            }
        }
    }
    EXPECT_EQ(colours, (std::set<Colour>{kBlack, kMaroon, kNavy, kSilver, kGrey, kWhite}));

    const QRect title = BoundsOf(image, kNavy);
    EXPECT_LT(title.top(), size / 4) << "title bar along the top";
    EXPECT_LT(title.left(), size / 8) << "starting at the left";
    EXPECT_LT(title.right(), size * 3 / 4) << "not across the whole width";

    // The dark red ring is a closed outline around a white day cell.
    const QRect ring = BoundsOf(image, kMaroon);
    int thickness = 0;
    while (thickness < ring.height() &&
           ColourAt(image, ring.left() + ring.width() / 2, ring.top() + thickness) == kMaroon) {
        ++thickness;
    }
    ASSERT_GE(ring.width(), 2 * thickness + 1);
    ASSERT_GE(ring.height(), 2 * thickness + 1);
    EXPECT_GT(ring.top(), title.bottom());
    const QRect cell = ring.adjusted(thickness, thickness, -thickness, -thickness);
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        for (int x = ring.left(); x <= ring.right(); ++x) {
            EXPECT_EQ(ColourAt(image, x, y), cell.contains(x, y) ? kWhite : kMaroon)
                << x << ", " << y;
        }
    }
}

TEST(IconPicture, BothSizesShowACalendarSheet) {
    const std::vector<QImage> images = IconImages();
    ASSERT_EQ(images.size(), 2u);
    for (const QImage& image : images) {
        ExpectCalendarSheet(image);
    }
}

QImage Png(const char* name) {
    return QImage(QStringLiteral(":/datum/") + QString::fromLatin1(name))
        .convertToFormat(QImage::Format_ARGB32);
}

TEST(IconPicture, PngCopiesHoldTheIconsPixels) {
    const std::vector<QImage> images = IconImages();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(Png("datum-32.png"), images[0]);
    EXPECT_EQ(Png("datum-16.png"), images[1]);
}

// The sizes for screens of scale 2 and for software centres show the same sheet,
// drawn at their size: thin lines and larger cells, not the small images enlarged.
TEST(IconPicture, LargerSizesAreTheSheetDrawnAtTheirSize) {
    const std::vector<QImage> images = IconImages();
    ASSERT_EQ(images.size(), 2u);
    const struct {
        const char* file;
        int size;
        const QImage& design;
    } drawn[] = {{"datum-16@2x.png", 32, images[1]},
                 {"datum-64.png", 64, images[0]},
                 {"datum-128.png", 128, images[0]},
                 {"datum-256.png", 256, images[0]}};
    for (const auto& icon : drawn) {
        SCOPED_TRACE(icon.file);
        // Only some of them are built in; all are installed from the resources folder.
        const QImage image =
            QImage(QStringLiteral(DATUM_RESOURCES_DIR "/icons/") + QString::fromLatin1(icon.file))
                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(icon.size, icon.size));
        ExpectCalendarSheet(image);
        EXPECT_NE(image,
                  icon.design.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
        // As many day cells across as the design: count white runs along the middle row
        // of the ring, which crosses every column of cells.
        const auto whiteRuns = [](const QImage& picture) {
            const int y = BoundsOf(picture, kMaroon).center().y();
            int runs = 0;
            for (int x = 0; x < picture.width(); ++x) {
                runs += ColourAt(picture, x, y) == kWhite &&
                        (x == 0 || ColourAt(picture, x - 1, y) != kWhite);
            }
            return runs;
        };
        EXPECT_EQ(whiteRuns(image), whiteRuns(icon.design));
    }
}

}  // namespace
