// SPDX-License-Identifier: MIT
// The pictures and the spin button's arrows as the dialog shows them on a screen
// of any scale: at 1 the stored bitmaps, at 2 the versions drawn at twice the
// resolution, pixel for pixel, and in between the finer version reduced
// smoothly. The tests run once per scale (tests/dialog/CMakeLists.txt) and read
// the scale off the dialog's window.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <set>

#include "tests/support/dialog_fixture.h"
#include "tests/support/dialog_state.h"

namespace {

QRgb ColourAt(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}

bool WholeScale(qreal ratio) {
    return ratio == std::round(ratio);
}

// The stored picture a screen of scale 1 or 2 shows pixel for pixel.
QImage StoredFor(const QString& stem, qreal ratio) {
    return QImage(ratio == 2 ? QStringLiteral(":/datum/") + stem + QStringLiteral("@2x.png")
                             : QStringLiteral(":/datum/") + stem + QStringLiteral(".bmp"));
}

// Sum of the channel differences of two images of one size.
qint64 Distance(const QImage& a, const QImage& b) {
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum;
}

size_t ColourCount(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(ColourAt(image, x, y));
        }
    }
    return colours.size();
}

class PicturesAtScale : public DialogFixture {
protected:
    // The run's scale comes from Qt's scale factor; make sure it took effect.
    void CreateAndShowAtTheRunsScale() {
        CreateAndShow();
        const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
        const qreal expected = factor.isEmpty() ? 1.0 : factor.toDouble();
        ASSERT_EQ(form->Widget()->devicePixelRatioF(), expected);
    }
    void ExpectShowsPicture(TImage* image, const QString& stem) {
        const qreal ratio = image->Widget()->devicePixelRatioF();
        const QImage shown = image->Widget()->grab().toImage();
        const QSize size(image->Width(), image->Height());
        SCOPED_TRACE(ratio);
        if (WholeScale(ratio)) {
            const QImage picture = StoredFor(stem, ratio);
            ASSERT_EQ(picture.size(), QSize(675, 506) * ratio);
            ASSERT_EQ(shown.size(), size * ratio);
            int differing = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    differing += ColourAt(shown, x, y) != ColourAt(picture, x, y);
                }
            }
            EXPECT_EQ(differing, 0);
            return;
        }
        // Between whole scales the picture drawn at 2 is reduced, not the stored one
        // enlarged, and filtered: its edges bring colours the pictures do not have.
        const QImage finer = StoredFor(stem, 2).copy(QRect(QPoint(0, 0), size * 2));
        const QImage coarser = StoredFor(stem, 1).copy(QRect(QPoint(0, 0), size));
        const auto toShown = [&shown](const QImage& picture) {
            return picture.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        };
        EXPECT_LT(Distance(shown, toShown(finer)), Distance(shown, toShown(coarser)));
        EXPECT_GT(ColourCount(shown), ColourCount(finer));
    }
};

TEST_F(PicturesAtScale, ClockFaceIsThePictureDrawnForTheScreen) {
    CreateAndShowAtTheRunsScale();
    ExpectShowsPicture(form->Image2, QStringLiteral("clock_face"));
}

TEST_F(PicturesAtScale, WorldMapIsThePictureDrawnForTheScreen) {
    CreateAndShowAtTheRunsScale();
    ShowPageHolding(*form, form->Image1);
    ExpectShowsPicture(form->Image1, QStringLiteral("world_map"));
}

// Each arrow centred on its half (a spare pixel to the left and top), its olive
// background showing the button face.
TEST_F(PicturesAtScale, SpinArrowsAreTheGlyphsDrawnForTheScreenWithoutOlive) {
    CreateAndShowAtTheRunsScale();
    QWidget* button = form->SpinButton1->Widget();
    const qreal ratio = button->devicePixelRatioF();
    const QImage shown = button->grab().toImage();
    const QRgb face = button->palette().button().color().rgb() & 0xFFFFFFu;
    SCOPED_TRACE(ratio);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb colour = shown.pixel(x, y);
            // Olive, or a blend with it, is far more red than blue; the button is grey.
            ASSERT_LT(qRed(colour) - qBlue(colour), 40) << "olive at " << x << ", " << y;
        }
    }
    if (!WholeScale(ratio)) {
        return;
    }
    const struct {
        const char* stem;
        QPoint at;
    } glyphs[] = {{"spin_up", {6, 2}}, {"spin_down", {6, 12}}};
    for (const auto& glyph : glyphs) {
        SCOPED_TRACE(glyph.stem);
        const QImage picture = StoredFor(QString::fromLatin1(glyph.stem), ratio);
        ASSERT_EQ(picture.size(), QSize(9, 6) * ratio);
        const QPoint origin = glyph.at * ratio;
        int differing = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb stored = ColourAt(picture, x, y);
                const QRgb expected = stored == 0x808000u ? face : stored;
                differing += ColourAt(shown, origin.x() + x, origin.y() + y) != expected;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
