// SPDX-License-Identifier: MIT
// What the clock face, the world map and the spin button's arrows show, as bitmaps
// and as drawn for screens of scale 2.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "resource_bytes.h"

namespace {

// Compares the embedded pictures pixel by pixel with what they should show, reading colours
// through ColourAt and gathering them into sets where only their presence matters. Fixtures load
// the clock face and the world map and check the size before a test body runs. Clock positions
// come from polar coordinates, map positions from a projection, and arrows from column ranges per
// row. The finer pictures are compared with the bitmaps block by block, using the same drawing
// rectangles, while the finer arrows are measured row by row.
const Colour kWhite{255, 255, 255};

// A file that cannot be loaded gives a null image of size 0 x 0, which the fixtures' size checks
// turn into a failure before pixels are read.
QImage Picture(const char* name) {
    return QImage(QStringLiteral(":/datum/") + QString::fromLatin1(name));
}

std::set<Colour> ColoursIn(const QImage& image, const QRect& area) {
    std::set<Colour> colours;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. For kFace, 139
    // by 143 at the origin, they are 142 and 138.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            colours.insert(ColourAt(image, x, y));
        }
    }
    return colours;
}

int NonWhiteOutside(const QImage& image, const QRect& drawing) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += !drawing.contains(x, y) && ColourAt(image, x, y) != kWhite;
        }
    }
    return count;
}

// --- The clock face -------------------------------------------------------------------------

const QRect kFace(0, 0, 139, 143);
const Colour kCyan{0, 255, 255};
const Colour kTeal{0, 128, 128};
const Colour kBlack{0, 0, 0};
const Colour kLight{236, 233, 216};
const Colour kMarkGrey{172, 168, 153};

// The pixel at `distance` from the dial's centre, `degrees` clockwise from 12 o'clock.
QPoint OnDial(double degrees, double distance) {
    // The centre (68.5, 71.5) is the middle of pixel (68, 71), and y grows downwards, so the
    // cosine is subtracted. At 0 degrees and distance 62 the result is column 68, row 9 (71.5 - 62
    // = 9.5, rounded down).
    const double radians = degrees * std::numbers::pi / 180;
    return {int(std::floor(68.5 + distance * std::sin(radians))),
            int(std::floor(71.5 - distance * std::cos(radians)))};
}

class ClockFace : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(face.size(), QSize(675, 506)); }
    Colour At(QPoint p) const { return ColourAt(face, p.x(), p.y()); }
    const QImage face = Picture("clock_face.bmp");
};

TEST_F(ClockFace, IsDrawnInTheTopLeft139By143WithSeventyColours) {
    // White outside the rectangle only bounds the drawing from above; the corner checks that
    // follow show that it really extends that far.
    EXPECT_EQ(NonWhiteOutside(face, kFace), 0);
    // The background reaches every edge of the drawing, so it is not smaller either.
    EXPECT_NE(At({138, 0}), kWhite);
    EXPECT_NE(At({0, 142}), kWhite);
    EXPECT_NE(At({138, 142}), kWhite);
    EXPECT_EQ(ColoursIn(face, kFace).size(), 70u);
}

TEST_F(ClockFace, BackgroundIsAFaintVerticalGradient) {
    EXPECT_EQ(At({0, 0}), (Colour{252, 251, 254}));
    EXPECT_EQ(At({0, 142}), (Colour{247, 247, 245}));
    // Only the two edge columns are compared, as the dial and hands cover part of the columns
    // between them.
    for (int y = 0; y < kFace.height(); ++y) {
        EXPECT_EQ(At({0, y}), At({138, y})) << "row " << y;
    }
}

TEST_F(ClockFace, SixtyMarksLieOnTheCircleOfRadius62) {
    for (int minute = 0; minute < 60; ++minute) {
        // Sixty marks share 360 degrees, 6 each. The 7 x 7 window around the computed pixel lets a
        // mark lie up to three pixels off in either direction.
        const QPoint mark = OnDial(minute * 6, 62);
        const std::set<Colour> near = ColoursIn(face, QRect(mark - QPoint(3, 3), QSize(7, 7)));
        if (minute % 5 == 0) {
            for (const Colour& part : {kCyan, kBlack, kTeal, kLight}) {
                EXPECT_TRUE(near.contains(part)) << "hour stud at minute " << minute;
            }
        } else {
            EXPECT_TRUE(near.contains(kMarkGrey)) << "minute dot " << minute;
            EXPECT_FALSE(near.contains(kCyan)) << "minute dot " << minute;
        }
    }
}

TEST_F(ClockFace, HourHandPointsALittlePastEleven) {
    // An hour is 30 degrees, so 335 lies 5 degrees past eleven (330). The hand must be solid teal
    // along this whole stretch, not just at its tip.
    for (int distance = 10; distance <= 26; ++distance) {
        EXPECT_EQ(At(OnDial(335, distance)), kTeal) << "at " << distance;
    }
    // Not towards 11 or 12 themselves.
    EXPECT_NE(At(OnDial(305, 20)), kTeal);
    EXPECT_NE(At(OnDial(0, 20)), kTeal);
    EXPECT_NE(At(OnDial(335, 40)), kTeal) << "longer than about 37 pixels";
}

TEST_F(ClockFace, MinuteHandAndThinSecondHandPointAtThree) {
    // Column 68 and row 71 hold the dial's centre. The black second hand covers row 71, so the
    // teal minute hand is looked for in the rows on either side of it.
    for (int x = 68 + 12; x <= 68 + 25; ++x) {
        EXPECT_EQ(At({x, 70}), kTeal) << "minute hand above the second hand at x " << x;
        EXPECT_EQ(At({x, 72}), kTeal) << "minute hand below the second hand at x " << x;
    }
    for (int x = 68 + 10; x <= 68 + 48; ++x) {
        EXPECT_EQ(At({x, 71}), kBlack) << "second hand at x " << x;
    }
    EXPECT_NE(At({68 + 53, 71}), kBlack) << "second hand about 50 pixels long";
    // Past the minute hand's tip the second hand runs on alone, one pixel thin.
    EXPECT_NE(At({68 + 48, 70}), kTeal);
    EXPECT_NE(At({68 + 48, 72}), kTeal);
    EXPECT_NE(At({68 + 30, 69}), kBlack);
    EXPECT_NE(At({68 + 30, 73}), kBlack);
    // The gradient changes by row only, so the pixel 25 to the left of the centre, (43, 71), must
    // equal the background at the start of the same row.
    EXPECT_EQ(At(OnDial(270, 25)), At({0, 71})) << "nothing points at 9";
}

TEST_F(ClockFace, HandsAreShadedInGrey) {
    // Covers columns 80 to 99 and rows 73 to 75, just under the minute hand; one grey pixel there
    // is enough.
    const std::set<Colour> belowMinuteHand = ColoursIn(face, QRect(68 + 12, 73, 20, 3));
    EXPECT_TRUE(belowMinuteHand.contains(kMarkGrey));
}

// --- The world map --------------------------------------------------------------------------

const QRect kMap(0, 0, 353, 184);
const Colour kLand{0, 127, 0};
const Colour kSea{0, 0, 127};

class WorldMap : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(map.size(), QSize(675, 506)); }
    // Stops at the map's own 353 columns, not at the 675 of the bitmap, whose remainder is white.
    bool RowHas(int y, const Colour& colour) const {
        for (int x = 0; x < kMap.width(); ++x) {
            if (ColourAt(map, x, y) == colour) {
                return true;
            }
        }
        return false;
    }
    const QImage map = Picture("world_map.bmp");
};

TEST_F(WorldMap, IsDrawnInTheTopLeft353By184WithFourColours) {
    EXPECT_EQ(NonWhiteOutside(map, kMap), 0);
    EXPECT_EQ(ColoursIn(map, kMap),
              (std::set<Colour>{{172, 168, 153}, {113, 111, 100}, kLand, kSea}));
}

TEST_F(WorldMap, TwoGreyLinesRunAlongTheTop) {
    EXPECT_EQ(ColoursIn(map, QRect(0, 0, 353, 1)), (std::set<Colour>{{172, 168, 153}}));
    EXPECT_EQ(ColoursIn(map, QRect(0, 1, 353, 1)), (std::set<Colour>{{113, 111, 100}}));
    // Rows 2 to 183 are the rest of the drawing, so the two greys of the full set can occur in the
    // top two rows only.
    EXPECT_EQ(ColoursIn(map, QRect(0, 2, 353, 182)), (std::set<Colour>{kLand, kSea}));
}

TEST_F(WorldMap, RunsFromTheArcticIslandsToCapeHornAtRow178) {
    EXPECT_TRUE(RowHas(10, kLand)) << "Arctic islands near the top";
    EXPECT_TRUE(RowHas(178, kLand));
    EXPECT_EQ(ColoursIn(map, QRect(0, 179, 353, 5)), (std::set<Colour>{kSea}));
}

// Degrees, positive to the east and north. Longitude counts on eastwards from -170 and may pass
// 180: 185 stands for 175 west, near the right edge. A value below -170 would give a negative
// column.
struct Place {
    const char* name;
    double longitude;
    double latitude;
    bool land;
};

void PrintTo(const Place& place, std::ostream* out) {
    *out << place.name;
}

// WorldMap already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base. The map's size check in SetUp still runs for
// each place.
class MapPlace : public WorldMap, public testing::WithParamInterface<Place> {};

// A Miller cylindrical projection, 360 degrees from 170 west across the 353 columns; the
// places are far enough from any coast that a pixel or two either way does not matter.
TEST_P(MapPlace, ShowsLandOrSeaWhereTheGlobeHasIt) {
    const Place& place = GetParam();
    // The full width spans 2 pi radians, about 56.2 pixels each; the same scale serves the
    // vertical direction.
    const double pixelsPerRadian = 353 / (2 * std::numbers::pi);
    const double equatorRow = 118.7;
    const double latitude = place.latitude * std::numbers::pi / 180;
    const int x = int((place.longitude + 170) / 360 * 353);
    // At the equator the logarithm is ln(tan(pi / 4)) = 0, which leaves row 118. Alaska, at 64
    // north and 150 west, comes to about 118.7 - 73.3, row 45, and to column 19 (20 / 360 * 353 =
    // 19.6).
    const int y = int(equatorRow - pixelsPerRadian * 1.25 *
                                       std::log(std::tan(std::numbers::pi / 4 + 0.4 * latitude)));
    EXPECT_EQ(ColourAt(map, x, y), place.land ? kLand : kSea) << "pixel " << x << ", " << y;
}

// The place names become test names unchanged, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Globe, MapPlace,
    testing::Values(Place{"Alaska", -150, 64, true}, Place{"Canada", -100, 55, true},
                    Place{"BaffinIsland", -72, 69, true}, Place{"Greenland", -40, 74, true},
                    Place{"Brazil", -50, -10, true}, Place{"Patagonia", -69, -45, true},
                    Place{"Sahara", 15, 22, true}, Place{"Siberia", 100, 62, true},
                    Place{"India", 78, 20, true}, Place{"Australia", 134, -25, true},
                    Place{"NorthPacific", -150, 30, false}, Place{"Atlantic", -35, 30, false},
                    Place{"SouthAtlantic", -15, -30, false}, Place{"IndianOcean", 80, -25, false},
                    Place{"Tasman", 160, -40, false}, Place{"FarEastPacific", 185, 10, false}),
    [](const testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

// --- The pictures drawn for screens of scale 2 ----------------------------------------------

struct FinerPicture {
    const char* bitmap;
    const char* finer;
    QRect drawing;  // in the bitmap's pixels
};

void PrintTo(const FinerPicture& picture, std::ostream* out) {
    *out << picture.finer;
}

class DoubleResolution : public testing::TestWithParam<FinerPicture> {};

// Twice the bitmap's width and height, white outside the doubled drawing; each
// 2 x 2 block averages to about the bitmap's pixel, yet the edges are drawn
// finer than the bitmap's pixels, not repeated from them.
TEST_P(DoubleResolution, IsTheBitmapsDrawingAtTwiceItsResolution) {
    const QImage coarse = Picture(GetParam().bitmap);
    const QImage fine = Picture(GetParam().finer);
    ASSERT_EQ(fine.size(), coarse.size() * 2);
    const QRect drawing = GetParam().drawing;
    // Doubling the corner and the size keeps the rectangle exact; doubling its inclusive bottom
    // right corner would lose a row and a column.
    EXPECT_EQ(NonWhiteOutside(fine, QRect(drawing.topLeft() * 2, drawing.size() * 2)), 0);

    // Three measures with different purposes: the mean catches a general shift in colour or
    // position, far catches local mismatches that a mean would hide, and finerBlocks catches a
    // plain enlargement, whose blocks would each hold a single colour.
    double totalDifference = 0;
    int far = 0;
    int finerBlocks = 0;
    for (int y = drawing.top(); y <= drawing.bottom(); ++y) {
        for (int x = drawing.left(); x <= drawing.right(); ++x) {
            std::set<Colour> block;
            int sums[3] = {0, 0, 0};
            for (int j = 0; j < 2; ++j) {
                for (int i = 0; i < 2; ++i) {
                    const Colour colour = ColourAt(fine, 2 * x + i, 2 * y + j);
                    block.insert(colour);
                    sums[0] += std::get<0>(colour);
                    sums[1] += std::get<1>(colour);
                    sums[2] += std::get<2>(colour);
                }
            }
            const auto [r, g, b] = ColourAt(coarse, x, y);
            // The worst of the three channels counts, so a change in one colour is not diluted by
            // the others. A block of two black and two white pixels averages 127.5; against a
            // white bitmap pixel that differs by 127.5 and counts as far.
            const double difference =
                std::max({std::abs(sums[0] / 4.0 - r), std::abs(sums[1] / 4.0 - g),
                          std::abs(sums[2] / 4.0 - b)});
            totalDifference += difference;
            far += difference > 64;
            finerBlocks += block.size() > 1;
        }
    }
    // The clock face has 139 * 143 = 19877 pixels, so fewer than 397 may be far and more than 397
    // blocks must hold several colours.
    const int pixels = drawing.width() * drawing.height();
    EXPECT_LT(totalDifference / pixels, 4.0) << "on average the same colours in the same places";
    EXPECT_LT(far, pixels / 50) << "few pixels of the bitmap stand far from their block";
    EXPECT_GT(finerBlocks, pixels / 50) << "edges drawn finer than the bitmap's pixels";
}

INSTANTIATE_TEST_SUITE_P(Artwork, DoubleResolution,
                         testing::Values(FinerPicture{"clock_face.bmp", "clock_face@2x.png", kFace},
                                         FinerPicture{"world_map.bmp", "world_map@2x.png", kMap}),
                         [](const testing::TestParamInfo<FinerPicture>& info) {
                             // Named after the bitmap because the finer file's name would leave an
                             // "@" before the dot, which test names may not contain.
                             const std::string name = info.param.bitmap;
                             return name.substr(0, name.find('.'));
                         });

// --- The spin button's arrows ---------------------------------------------------------------

struct Glyph {
    const char* name;
    int black[6][2];  // per row from the top, first and last black column; {-1, -1} for none
};

void PrintTo(const Glyph& glyph, std::ostream* out) {
    *out << glyph.name;
}

class ArrowGlyph : public testing::TestWithParam<Glyph> {};

TEST_P(ArrowGlyph, IsABlackTriangleOnOlive) {
    const QImage glyph = Picture(GetParam().name);
    ASSERT_EQ(glyph.size(), QSize(9, 6));
    for (int y = 0; y < 6; ++y) {
        const auto [first, last] = GetParam().black[y];
        for (int x = 0; x < 9; ++x) {
            // For a row marked {-1, -1} no x from 0 up is <= -1, so the whole row must be olive.
            const bool black = x >= first && x <= last;
            EXPECT_EQ(ColourAt(glyph, x, y), black ? kBlack : (Colour{128, 128, 0}))
                << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SpinButton, ArrowGlyph,
    testing::Values(Glyph{"spin_up.bmp", {{-1, -1}, {4, 4}, {3, 5}, {2, 6}, {1, 7}, {-1, -1}}},
                    Glyph{"spin_down.bmp", {{-1, -1}, {1, 7}, {2, 6}, {3, 5}, {4, 4}, {-1, -1}}}),
    [](const testing::TestParamInfo<Glyph>& info) {
        return std::string(info.param.name).substr(0, std::string(info.param.name).find('.'));
    });

const Colour kOlive{128, 128, 0};

// At scale 2 each arrow is the same triangle, seven pixels of the bitmap (now 14)
// wide at its base, in rows that widen by one pixel on each side, centred, with
// an olive margin of two pixels all round.
TEST(ArrowGlyphAtScaleTwo, IsTheTriangleDrawnAtTwiceTheResolution) {
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        const QImage glyph = Picture(up ? "spin_up@2x.png" : "spin_down@2x.png");
        ASSERT_EQ(glyph.size(), QSize(18, 12));
        std::vector<int> widths;  // black pixels per row, from the apex to the base
        for (int row = 0; row < 12; ++row) {
            // The down arrow is read from the bottom row upwards, so both arrows give widths from
            // apex to base and share the checks below.
            const int y = up ? row : 11 - row;
            int first = -1;
            int last = -1;
            for (int x = 0; x < 18; ++x) {
                const Colour colour = ColourAt(glyph, x, y);
                // Blended edge pixels are ruled out, which makes the first and last black columns
                // an exact measure of the width.
                ASSERT_TRUE(colour == kBlack || colour == kOlive) << x << ", " << y;
                if (colour == kBlack) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
            if (first < 0) {
                continue;
            }
            EXPECT_GE(y, 2);
            EXPECT_LE(y, 9);
            // Columns run from 0 to 17, so mirrored ends add up to 17: the base covers columns 2
            // to 15. This also makes every width even.
            EXPECT_EQ(first + last, 17) << "centred in row " << y;
            widths.push_back(last - first + 1);
        }
        // Without this stop, an all-olive picture would reach widths.back() on an empty vector,
        // which is undefined.
        ASSERT_FALSE(widths.empty());
        // Even widths growing by 2 up to 14 leave room for at most seven rows, 2, 4 and so on to
        // 14, which fit within rows 2 to 9.
        for (size_t i = 1; i < widths.size(); ++i) {
            EXPECT_EQ(widths[i], widths[i - 1] + 2);
        }
        EXPECT_EQ(widths.back(), 14);
    }
}

}  // namespace
