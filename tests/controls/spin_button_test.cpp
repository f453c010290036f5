// SPDX-License-Identifier: MIT
// TSpinButton driven by real mouse input through its window: the halves, the
// click on release, the auto-repeat on the manual timer, the focus, and the
// glyphs as they appear on screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <tuple>

#include "controls/base/repeat_timer.h"
#include "controls/edit.h"
#include "controls/form.h"
#include "controls/spin_button.h"
#include "drive/error_boxes.h"
#include "runtime/exceptions.h"

namespace {

constexpr QRgb kOlive = 0xFF808000;
constexpr QRgb kBlack = 0xFF000000;

// A window with two fields, the first holding the focus, and a spin button.
class SpinButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.SetClientSize(120, 60);
        edit = std::make_unique<TEdit>(&form);
        edit->SetBounds(4, 4, 40, 20);
        other = std::make_unique<TEdit>(&form);
        other->SetBounds(4, 30, 40, 20);
        spin = std::make_unique<TSpinButton>(&form);
        spin->SetBounds(60, 4, 20, 20);
        spin->OnUpClick = [this](TObject*) { ++ups; };
        spin->OnDownClick = [this](TObject*) { ++downs; };
        form.Show();
        form.Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
        edit->SetFocus();
        QApplication::processEvents();
        TimerSource::SetManual(true);
    }
    void TearDown() override { TimerSource::SetManual(false); }

    QWindow* Window() { return form.Widget()->windowHandle(); }
    QPoint At(int x, int y) { return spin->Widget()->mapTo(form.Widget(), QPoint(x, y)); }
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(Window(), button, {}, At(x, y));
    }
    void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(Window(), button, {}, At(x, y));
    }
    void Move(int x, int y) { QTest::mouseMove(Window(), At(x, y)); }
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Window(), button, {}, At(x, y));
    }

    std::unique_ptr<TEdit> edit;
    std::unique_ptr<TEdit> other;
    std::unique_ptr<TSpinButton> spin;
    // Last, so that its window and every widget in it go before the controls.
    TForm form;
    int ups = 0;
    int downs = 0;
};

TEST_F(SpinButtonTest, UpperHalfIsTenRowsAndTheSharedRowBelongsToTheLowerHalf) {
    struct Case {
        int y;
        int ups;
        int downs;
    };
    for (const Case c :
         {Case{0, 1, 0}, Case{8, 1, 0}, Case{9, 0, 1}, Case{10, 0, 1}, Case{19, 0, 1}}) {
        ups = downs = 0;
        Click(10, c.y);
        EXPECT_EQ(ups, c.ups) << "y " << c.y;
        EXPECT_EQ(downs, c.downs) << "y " << c.y;
    }
}

TEST_F(SpinButtonTest, NarrowButtonIsWidenedToFifteenPixels) {
    spin->SetBounds(60, 4, 9, 20);
    EXPECT_EQ(spin->Width(), 15);
    EXPECT_EQ(spin->Widget()->width(), 15);
    Click(14, 2);
    EXPECT_EQ(ups, 1);
}

TEST_F(SpinButtonTest, ClickIsRaisedOnReleaseOverThePressedHalfOnly) {
    Press(10, 3);
    EXPECT_EQ(ups, 0);
    Release(10, 3);
    EXPECT_EQ(ups, 1);

    // Dragged off and released outside: nothing.
    Press(10, 3);
    Move(40, 3);
    Release(40, 3);
    // Released over the other half: nothing either.
    Press(10, 3);
    Move(10, 15);
    Release(10, 15);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, 0);

    // Off and back again before the release: the click counts.
    Press(10, 15);
    Move(40, 15);
    Move(10, 15);
    Release(10, 15);
    EXPECT_EQ(downs, 1);
}

TEST_F(SpinButtonTest, OnlyTheLeftButtonCounts) {
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        Press(10, 3, button);
        TimerSource::Advance(1000);
        Release(10, 3, button);
    }
    EXPECT_EQ(ups, 0);
}

TEST_F(SpinButtonTest, DoubleClickGivesTwoClicks) {
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, At(10, 15));
    EXPECT_EQ(downs, 2);
}

TEST_F(SpinButtonTest, HeldHalfRepeatsAfter400MsThenEvery100WhileThePointerIsOverIt) {
    Press(10, 3);
    TimerSource::Advance(399);
    EXPECT_EQ(ups, 0);
    TimerSource::Advance(1);
    EXPECT_EQ(ups, 1);
    TimerSource::Advance(99);
    EXPECT_EQ(ups, 1);
    TimerSource::Advance(1);
    EXPECT_EQ(ups, 2);
    TimerSource::Advance(200);
    EXPECT_EQ(ups, 4);

    // Off the half the repeats pause; back over it they resume.
    Move(10, 15);
    TimerSource::Advance(500);
    EXPECT_EQ(ups, 4);
    EXPECT_EQ(downs, 0);
    Move(10, 3);
    TimerSource::Advance(100);
    EXPECT_EQ(ups, 5);

    Release(10, 3);
    EXPECT_EQ(ups, 6);
    TimerSource::Advance(1000);
    EXPECT_EQ(ups, 6);
}

TEST_F(SpinButtonTest, EveryPressStartsAgainFromTheFirstDelay) {
    Press(10, 15);
    TimerSource::Advance(350);
    Release(10, 15);
    EXPECT_EQ(downs, 1);
    Press(10, 15);
    TimerSource::Advance(399);
    EXPECT_EQ(downs, 1);
    TimerSource::Advance(1);
    EXPECT_EQ(downs, 2);
    Release(10, 15);
    EXPECT_EQ(downs, 3);
}

// On the real clock the press arms a precise timer for the first repeat: Qt's
// default, coarse one may fire up to 5% early. Only its setting is read here;
// the steps themselves are timed on the manual clock above.
TEST_F(SpinButtonTest, RealClockArmsAPreciseFirstRepeat) {
    TimerSource::SetManual(false);
    const auto timers = spin->Widget()->findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    const QTimer& timer = *timers.front();
    EXPECT_FALSE(timer.isActive());
    Press(10, 3);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.timerType(), Qt::PreciseTimer);
    EXPECT_EQ(timer.interval(), RepeatTimer::kFirstDelayMs);
    Release(10, 3);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(SpinButtonTest, NeverTakesTheFocus) {
    // As the dialog's layout stores it: no tab stop.
    spin->SetTabStop(false);
    Click(10, 3);
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, At(10, 15));
    Press(10, 3);
    TimerSource::Advance(500);
    Release(10, 3);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(ups, 4);
    EXPECT_EQ(downs, 2);
}

TEST_F(SpinButtonTest, PressFocusesItsFocusControl) {
    spin->SetFocusControl(other.get());
    Click(10, 3);
    EXPECT_TRUE(other->Focused());
}

TEST_F(SpinButtonTest, FailingRepeatClickEndsTheHoldAtOnce) {
    spin->OnUpClick = [this](TObject*) {
        ++ups;
        throw EConvertError("Invalid argument to date encode");
    };
    Press(10, 3);
    const auto boxes = CaptureErrorBoxes([] { TimerSource::Advance(1000); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Invalid argument to date encode.");
    EXPECT_EQ(ups, 1);
    // The hold is over: the release over the half adds no last click.
    Release(10, 3);
    TimerSource::Advance(1000);
    EXPECT_EQ(ups, 1);
}

// The black pixels of the image inside a rectangle.
QRect BlackBounds(const QImage& image, const QRect& area) {
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) == kBlack) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

bool HasColour(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

// The black pixels of one area moved by (dx, dy) are exactly those of another.
bool SameShapeShifted(const QImage& a, const QImage& b, const QRect& area, int dx, int dy) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool black = a.pixel(x, y) == kBlack;
            const QPoint moved(x + dx, y + dy);
            const bool movedBlack = b.rect().contains(moved) && b.pixel(moved) == kBlack;
            if (black != movedBlack) {
                return false;
            }
        }
    }
    return true;
}

QImage Grab(const TSpinButton& spin) {
    return spin.Widget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(SpinButtonTest, GlyphsShowNoOliveAndSitCentredOnTheirHalves) {
    struct Case {
        int width;
        int height;
    };
    // The spare pixels of a half go to the left and the top.
    for (const Case c : {Case{20, 20}, Case{15, 22}, Case{21, 17}}) {
        spin->SetBounds(60, 4, c.width, c.height);
        const int upperHeight = c.height / 2;
        const int lowerTop = upperHeight - 1;
        const QImage image = Grab(*spin);
        EXPECT_FALSE(HasColour(image, kOlive));
        // The arrow is the glyph without its one-pixel margin.
        const QRect up = BlackBounds(image, QRect(0, 0, c.width, lowerTop));
        const QRect down = BlackBounds(image, QRect(0, lowerTop, c.width, c.height - lowerTop));
        ASSERT_EQ(up.size(), QSize(7, 4));
        ASSERT_EQ(down.size(), QSize(7, 4));
        for (const auto& [arrow, top, height] :
             {std::tuple{up, 0, upperHeight}, std::tuple{down, lowerTop, c.height - lowerTop}}) {
            const int left = arrow.left() - 1;
            const int right = c.width - (arrow.right() + 2);
            const int above = arrow.top() - 1 - top;
            const int below = top + height - (arrow.bottom() + 2);
            EXPECT_EQ(left - right, (c.width - 9) % 2) << c.width << "x" << c.height;
            EXPECT_EQ(above - below, (height - 6) % 2) << c.width << "x" << c.height;
        }
        // Up points up: its widest row is the lowest; down the other way.
        EXPECT_EQ(BlackBounds(image, QRect(0, up.bottom(), c.width, 1)).width(), 7);
        EXPECT_EQ(BlackBounds(image, QRect(0, down.top(), c.width, 1)).width(), 7);
    }
}

TEST_F(SpinButtonTest, PressedHalfShowsTheSameArrowOnePixelRightAndDown) {
    const QImage released = Grab(*spin);
    const QRect upperArea(0, 0, 20, 9);
    const QRect lowerArea(0, 9, 20, 11);

    Press(10, 3);
    const QImage upPressed = Grab(*spin);
    Release(40, 3);
    Press(10, 15);
    const QImage downPressed = Grab(*spin);
    Move(40, 15);
    const QImage draggedOff = Grab(*spin);
    Release(40, 15);

    for (const QImage& image : {upPressed, downPressed, draggedOff}) {
        EXPECT_FALSE(HasColour(image, kOlive));
    }
    EXPECT_TRUE(SameShapeShifted(released, upPressed, upperArea, 1, 1));
    EXPECT_TRUE(SameShapeShifted(released, upPressed, lowerArea, 0, 0));
    EXPECT_TRUE(SameShapeShifted(released, downPressed, lowerArea, 1, 1));
    EXPECT_TRUE(SameShapeShifted(released, downPressed, upperArea, 0, 0));
    // A half pressed but left by the pointer is drawn raised again.
    EXPECT_EQ(draggedOff, released);
}

}  // namespace
