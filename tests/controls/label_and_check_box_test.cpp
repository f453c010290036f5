// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <QApplication>
#include <QTabBar>
#include <memory>

#include "controls/button.h"
#include "controls/check_box.h"
#include "controls/edit.h"
#include "controls/form.h"
#include "controls/label.h"
#include "controls/page_control.h"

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

// Three pages, a field on the first and a button beside them, for the page keys.
class PageKeys : public ::testing::Test {
protected:
    void SetUp() override {
        form.SetClientSize(300, 200);
        pages = std::make_unique<TPageControl>(&form);
        pages->SetBounds(0, 0, 300, 160);
        for (auto& sheet : sheets) {
            sheet = std::make_unique<TTabSheet>(pages.get());
        }
        field = std::make_unique<TEdit>(sheets[0].get());
        field->SetBounds(10, 10, 60, 20);
        button = std::make_unique<TButton>(&form);
        button->SetBounds(10, 170, 75, 23);
        form.ApplyTabOrder();
        form.Show();
        QApplication::setActiveWindow(form.Widget());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    }
    int Page() const { return pages->ActivePage()->PageIndex(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    std::unique_ptr<TPageControl> pages;
    std::unique_ptr<TTabSheet> sheets[3];
    std::unique_ptr<TEdit> field;
    std::unique_ptr<TButton> button;
    // Last, so that its window and every widget in it go before the controls.
    TForm form;
};

// Ctrl+Tab and Ctrl+Page Down turn to the next page, Ctrl+Shift+Tab and Ctrl+Page
// Up to the previous one, round the end, wherever the focus is in the window.
TEST_F(PageKeys, TurnThePagesRoundTheEnd) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int pages[3];
    };
    const Case cases[] = {
        {Qt::Key_Tab, Qt::ControlModifier, {1, 2, 0}},
        {Qt::Key_PageDown, Qt::ControlModifier, {1, 2, 0}},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, {2, 1, 0}},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, {2, 1, 0}},
        {Qt::Key_PageUp, Qt::ControlModifier, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QTest::toString(c.key));
        button->SetFocus();
        for (int page : c.pages) {
            Key(c.key, c.modifiers);
            EXPECT_EQ(Page(), page);
            EXPECT_TRUE(button->Focused());
        }
    }
}

// The focus in the page that goes away moves to the tabs; Tab then enters the page.
TEST_F(PageKeys, FocusInTheOldPageMovesToTheTabs) {
    field->SetFocus();
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(QApplication::focusWidget(), pages->FocusWidget());
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(QApplication::focusWidget(), pages->FocusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(field->Focused());
}

}  // namespace
