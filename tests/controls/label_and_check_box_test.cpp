// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include "controls/button.h"
#include "controls/check_box.h"
#include "controls/form.h"
#include "controls/label.h"

namespace {

QImage Image(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A bare form, shown, for controls placed by hand.
class Controls : public ::testing::Test {
protected:
    void SetUp() override { form.SetClientSize(200, 60); }

    // Shows the form with the controls placed so far.
    void Show() {
        form.Widget()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
    }

    TForm form;
};

// Labels are drawn on their parent: a later label lies over an earlier one,
// but under every windowed sibling, even one created before it.
TEST_F(Controls, LabelsLieUnderWindowedSiblingsAndOverEarlierLabels) {
    TLabel early(&form);
    TButton button(&form);
    TLabel late(&form);
    early.SetBounds(0, 0, 0, 0);
    early.SetCaption("Een vroeg label, lang genoeg");
    button.SetBounds(100, 0, 60, 20);
    button.SetCaption("Knop");
    late.SetBounds(40, 0, 0, 0);
    late.SetCaption("Later label, over de knop heen");
    ASSERT_GT(late.Left() + late.Width(), button.Left());

    Show();
    const QImage client = Image(form.ClientWidget());
    EXPECT_EQ(client.copy(button.Widget()->geometry()), Image(button.Widget()));
    const QRect lateUncovered(late.Left(), late.Top(), button.Left() - late.Left(), late.Height());
    EXPECT_EQ(client.copy(lateUncovered),
              late.Widget()->grab().toImage().copy(0, 0, lateUncovered.width(), late.Height()));
}

TEST_F(Controls, CheckedRaisesTheClickOnlyOnAChange) {
    TCheckBox box(&form);
    box.SetBounds(0, 30, 150, 17);
    box.SetDesignText("Vinkje");
    // Set before its event is bound, as a layout sets it: nothing is raised.
    box.SetChecked(true);
    int clicks = 0;
    box.OnClick = [&clicks](TObject*) { ++clicks; };
    Show();
    box.SetChecked(true);
    EXPECT_EQ(clicks, 0);
    box.SetChecked(false);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(box.Checked());
    QTest::mouseClick(box.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(box.Checked());
}

// A click anywhere in the check box's rectangle toggles it, far to the right of
// a short caption and in its corners alike; a click beside it does not.
TEST_F(Controls, AClickAnywhereInTheCheckBoxTogglesIt) {
    TCheckBox box(&form);
    box.SetBounds(10, 30, 150, 17);
    box.SetDesignText("Vinkje");
    int clicks = 0;
    box.OnClick = [&clicks](TObject*) { ++clicks; };
    Show();
    for (const QPoint point : {QPoint(149, 8), QPoint(0, 0), QPoint(149, 16), QPoint(80, 16)}) {
        const bool before = box.Checked();
        QTest::mouseClick(box.Widget(), Qt::LeftButton, Qt::NoModifier, point);
        EXPECT_NE(box.Checked(), before) << point.x() << "," << point.y();
    }
    EXPECT_EQ(clicks, 4);
    QTest::mouseClick(form.ClientWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(165, 38));
    EXPECT_EQ(clicks, 4);
}

}  // namespace
