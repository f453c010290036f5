// SPDX-License-Identifier: MIT
// The pictures as the running dialog shows them: natural size from the
// top-left corner, clipped by the image control, the window icon and the
// program's version.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include "tests/support/dialog_fixture.h"
#include "tests/support/dialog_state.h"

namespace {

class Pictures : public DialogFixture {};

// Every shown pixel is the picture's pixel at the same place.
void ExpectShowsTopLeftOf(TImage* image, const QString& resource) {
    const QImage shown = image->Widget()->grab().toImage();
    const QImage picture(resource);
    ASSERT_FALSE(picture.isNull());
    ASSERT_EQ(shown.size(), QSize(image->Width(), image->Height()));
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            differing += (shown.pixel(x, y) & 0xFFFFFFu) != (picture.pixel(x, y) & 0xFFFFFFu);
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(Pictures, ClockFaceIsClippedWithAWhiteStripAtItsRight) {
    CreateAndShow();
    ExpectShowsTopLeftOf(form->Image2, ":/datum/clock_face.bmp");
    const QImage shown = form->Image2->Widget()->grab().toImage();
    // The drawing is 139 pixels wide: the last six columns are plain white.
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 139; x < 145; ++x) {
            ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
        }
    }
    EXPECT_NE(shown.pixel(138, 71) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(Pictures, WorldMapLosesItsBottomRows) {
    CreateAndShow();
    ShowPageHolding(*form, form->Image1);
    ExpectShowsTopLeftOf(form->Image1, ":/datum/world_map.bmp");
    // The map's last shown row is row 176; South America's tip (row 178) is cut off.
    EXPECT_EQ(form->Image1->Widget()->grab().toImage().height(), 177);
}

// A window icon for each size a desktop asks for: the 64 is the 32 drawn for
// screens of scale 2, not enlarged.
TEST(WindowIcon, HoldsTheIconDrawnForEachSizeAndScale) {
    const QIcon icon = QApplication::windowIcon();
    const struct {
        int size;
        qreal ratio;
        const char* file;
    } cases[] = {{16, 1, "datum-16.png"}, {32, 1, "datum-32.png"}, {32, 2, "datum-64.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QImage stored = QImage(QStringLiteral(":/datum/") + QString::fromLatin1(c.file))
                                  .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(stored.isNull());
        const QImage shown = icon.pixmap(QSize(c.size, c.size), c.ratio)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, stored);
    }
}

TEST(Version, TheProgramReportsItsVersion) {
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("1.0.1.0"));
}

}  // namespace
