// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QProxyStyle>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "controls/base/frame_style.h"
#include "controls/base/look.h"
#include "runtime/format_settings.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/dialog_state.h"

namespace {

class Layout : public DialogFixture {
protected:
    QRect InWindow(const TControl* control) const {
        const QPoint origin = control->Widget()->mapTo(form->Widget(), QPoint(0, 0));
        return {origin, control->Widget()->size()};
    }

    QTabBar* Tabs() const { return form->PageControl1->Widget()->findChild<QTabBar*>(); }

    // Clicks a page's tab, as the user would, which also focuses the tab row.
    void ShowPage(int index) {
        QTest::mouseClick(Tabs(), Qt::LeftButton, Qt::NoModifier, Tabs()->tabRect(index).center());
        ASSERT_EQ(form->PageControl1->ActivePage(), form->PageControl1->Pages(index));
    }

    // Walks the focus with Tab from the tab row once around the window.
    std::vector<std::string> TabWalk() {
        std::vector<std::string> visited{FocusedControl(*form)};
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.push_back(FocusedControl(*form));
            if (visited.back() == visited.front()) {
                break;
            }
        }
        return visited;
    }
};

TEST_F(Layout, HasTheClassicLookAndTheDialogFont) {
    CreateAndShow();
    // The Windows style, under the program's own frames.
    ASSERT_TRUE(FrameStyle::IsFrameStyle(QApplication::style()));
    const auto* frames = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->baseStyle()->name().toLower(), "windows");
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Button), QColor(212, 208, 200));
    EXPECT_EQ(palette.color(QPalette::Window), QColor(212, 208, 200));
    EXPECT_EQ(palette.color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_EQ(palette.color(QPalette::Highlight), QColor(10, 36, 106));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(128, 128, 128));
    for (const TControl* control : {static_cast<const TControl*>(form->Label1),
                                    static_cast<const TControl*>(form->Button1)}) {
        const QFontInfo font(control->Widget()->font());
        EXPECT_EQ(font.family(), "Liberation Sans") << control->Name;
        EXPECT_EQ(font.pixelSize(), 11) << control->Name;
    }
    // The border band and the pages are button face.
    const QImage window = form->Widget()->grab().toImage();
    EXPECT_EQ(window.pixel(3, 150) & 0xFFFFFFu, RgbOf(clBtnFace));
    EXPECT_EQ(window.pixel(14, 240) & 0xFFFFFFu, RgbOf(clBtnFace));
}

// The client area lies inside the 8-pixel border band; children are placed in
// their parent's client area: a tab sheet inside the page frame, a panel inside
// its sunken edge.
TEST_F(Layout, EveryControlSitsAtItsPlaceInWindowCoordinates) {
    CreateAndShow();
    EXPECT_EQ(form->Widget()->size(), QSize(396 + 16, 300 + 16));
    EXPECT_EQ(form->ClientWidget()->geometry(), QRect(8, 8, 396, 300));
    struct Row {
        const TControl* control;
        QRect rect;
    };
    const TForm1& f = *form;
    const std::vector<Row> rows = {
        {f.PageControl1, {8, 8, 396, 265}}, {f.TabSheet1, {12, 32, 388, 237}},
        {f.TabSheet2, {12, 32, 388, 237}},  {f.TabSheet3, {12, 32, 388, 237}},
        {f.Button1, {144, 284, 75, 20}},    {f.Button2, {232, 284, 75, 20}},
        {f.Button3, {320, 284, 75, 20}},    {f.GroupBox1, {20, 48, 185, 193}},
        {f.GroupBox2, {216, 48, 177, 192}}, {f.Calendar1, {36, 96, 153, 120}},
        {f.ComboBox1, {36, 68, 78, 21}},    {f.SpinEdit1, {124, 68, 65, 22}},
        {f.Image2, {232, 64, 145, 137}},    {f.SpinButton1, {341, 208, 20, 20}},
        {f.Panel1, {256, 210, 80, 16}},     {f.Edit1, {258, 212, 20, 20}},
        {f.Edit4, {278, 212, 10, 20}},      {f.Edit2, {288, 212, 20, 20}},
        {f.Edit5, {308, 212, 10, 20}},      {f.Edit3, {318, 212, 20, 20}},
        {f.Image1, {29, 64, 353, 177}},     {f.CheckBox2, {29, 248, 297, 17}},
        {f.ComboBox3, {29, 40, 355, 21}},   {f.CheckBox1, {36, 48, 353, 17}},
        {f.ComboBox2, {116, 88, 145, 21}},  {f.Button4, {284, 88, 105, 20}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(InWindow(row.control), row.rect) << row.control->Name;
    }
}

// Labels size themselves to their caption, one line high, and grow to the
// right; with this face every designed width is met within a few pixels.
// The open month list shows eight of its twelve months, 13 pixels a row, on
// every Qt: the height the classic list has for the dialog's font.
TEST_F(Layout, OpenMonthListShowsEightRowsOfThirteenPixels) {
    CreateAndShow();
    auto* combo = static_cast<QComboBox*>(form->ComboBox1->Widget());
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    for (int row = 0; row < 8; ++row) {
        const QRect item = view->visualRect(combo->model()->index(row, 0));
        EXPECT_EQ(item.top(), 13 * row) << row;
        EXPECT_EQ(item.height(), 13) << row;
    }
    EXPECT_EQ(view->viewport()->height(), 8 * 13);
    combo->hidePopup();
}

// Both check boxes' captions stand on the same rows on every Qt: their ink
// (from the cap height to the descenders) spans rows 4 to 13 of the 17-pixel
// control, right of the box.
TEST_F(Layout, CheckBoxCaptionsSitWhereTheClassicLookPutsThem) {
    CreateAndShow();
    for (const TControl* box : {static_cast<const TControl*>(form->CheckBox1),
                                static_cast<const TControl*>(form->CheckBox2)}) {
        const QImage image = box->Widget()->grab().toImage();
        ASSERT_EQ(image.height(), 17);
        int first = -1;
        int last = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 20; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 100) {
                    first = first < 0 ? y : first;
                    last = y;
                }
            }
        }
        EXPECT_EQ(first, 4) << box->Name;
        EXPECT_EQ(last, 13) << box->Name;
    }
}

TEST_F(Layout, LabelsSizeThemselvesToTheirCaption) {
    CreateAndShow();
    const TForm1& f = *form;
    struct Row {
        TLabel* label;
        QPoint place;       // in the window
        int designedWidth;  // 0 for the host name, which is ours to choose
    };
    const std::vector<Row> rows = {
        {f.Label1, {20, 248}, 212},  {f.Label2, {60, 90}, 34},    {f.Label3, {36, 128}, 55},
        {f.Label5, {232, 128}, 0},   {f.Label6, {36, 142}, 86},   {f.Label7, {36, 192}, 118},
        {f.Label8, {36, 212}, 338},  {f.Label9, {36, 228}, 304},  {f.Label10, {36, 244}, 72},
        {f.Label11, {112, 244}, 80}, {f.Label13, {202, 128}, 23},
    };
    for (const Row& row : rows) {
        const QRect rect = InWindow(row.label);
        const QFontMetrics metrics(row.label->Widget()->font());
        EXPECT_EQ(rect.topLeft(), row.place) << row.label->Name;
        EXPECT_EQ(rect.width(),
                  metrics.horizontalAdvance(QString::fromStdString(row.label->Caption())))
            << row.label->Name;
        if (row.designedWidth > 0) {
            EXPECT_NEAR(rect.width(), row.designedWidth, 8) << row.label->Name;
        }
        EXPECT_EQ(rect.height(), 13) << row.label->Name;
    }

    const int before = f.Label5->Width();
    f.Label5->SetCaption(std::string(f.Label5->Caption()) + " en nog wat meer");
    EXPECT_GT(f.Label5->Width(), before);
    EXPECT_EQ(InWindow(f.Label5).topLeft(), QPoint(232, 128));
    f.Label5->SetCaption("");
    EXPECT_EQ(f.Label5->Width(), 0);
}

// Label13 comes later than Label4, so where a long date and time reaches it,
// Label13 with its own background is what the user sees.
TEST_F(Layout, Label13IsDrawnOverALongLabel4) {
    FormatSettings().LongTimeFormat = "hh:mm:ss AMPM";
    FormatSettings().TimePMString = "namiddag";
    CreateAndShow();
    ShowPage(2);
    ASSERT_GT(InWindow(form->Label4).right(), InWindow(form->Label13).right());
    const QImage page = form->Widget()->grab().toImage();
    const QImage label13 = form->Label13->Widget()->grab().toImage();
    EXPECT_EQ(page.copy(InWindow(form->Label13)), label13);
    // Beyond Label13 the rest of Label4 shows again.
    const QRect tail(InWindow(form->Label13).right() + 1, InWindow(form->Label13).top(),
                     InWindow(form->Label4).right() - InWindow(form->Label13).right(), 13);
    EXPECT_TRUE(InkColours(page.copy(tail), RgbOf(clBtnFace)).contains(RgbOf(clWindowText)));
}

TEST_F(Layout, TextsAreDrawnInTheirFontColours) {
    CreateAndShow();
    const TForm1& f = *form;
    EXPECT_EQ(f.Label2->Font().Color(), clBlack);
    EXPECT_EQ(f.Label11->Font().Color(), clBlue);
    EXPECT_TRUE(f.Label11->Font().Underline());
    const std::vector<const TControl*> digits = {f.Calendar1, f.ComboBox1, f.SpinEdit1,
                                                 f.Edit1,     f.Edit2,     f.Edit3};
    for (const TControl* control : digits) {
        EXPECT_EQ(control->Font().Color(), clBlack) << control->Name;
    }
    EXPECT_EQ(f.Panel1->Font().Color(), clActiveCaption);

    // Drawn, not only stored: digits black, colons and captions in the active
    // caption colour, the link blue with its underline across the word.
    EXPECT_EQ(InkColours(f.Edit1->Widget()), std::set<QRgb>{RgbOf(clBlack)});
    EXPECT_EQ(InkColours(f.Edit4->Widget()), std::set<QRgb>{RgbOf(clActiveCaption)});
    EXPECT_EQ(InkColours(f.Edit5->Widget()), std::set<QRgb>{RgbOf(clActiveCaption)});
    EXPECT_EQ(InkColours(f.Label1->Widget()), std::set<QRgb>{RgbOf(clWindowText)});
    const QImage link = f.Label11->Widget()->grab().toImage();
    EXPECT_EQ(InkColours(link, RgbOf(clBtnFace)), std::set<QRgb>{RgbOf(clBlue)});
    bool underlined = false;
    for (int y = 0; y < link.height(); ++y) {
        int blue = 0;
        for (int x = 0; x < link.width(); ++x) {
            blue += (link.pixel(x, y) & 0xFFFFFFu) == RgbOf(clBlue) ? 1 : 0;
        }
        underlined = underlined || blue >= link.width() - 2;
    }
    EXPECT_TRUE(underlined);
    for (const TGroupBox* box : {f.GroupBox1, f.GroupBox2}) {
        // The caption sits in the top edge, after a short stretch of frame.
        const QImage caption = box->Widget()->grab().toImage().copy(6, 0, 30, 13);
        const std::set<QRgb> ink = InkColours(caption, RgbOf(clBtnFace));
        EXPECT_TRUE(ink.contains(RgbOf(clActiveCaption))) << box->Name;
        EXPECT_FALSE(ink.contains(RgbOf(clBlack))) << box->Name;
    }
}

// The panel's interior is 76 x 12: the edits show their top 12 pixels, and
// the seconds field loses its last 4 pixels on the right.
TEST_F(Layout, TheTimeFieldIsClippedByThePanel) {
    CreateAndShow();
    EXPECT_EQ(form->Panel1->ClientWidget()->size(), QSize(76, 12));
    EXPECT_EQ(form->Edit1->Widget()->visibleRegion().boundingRect(), QRect(0, 0, 20, 12));
    EXPECT_EQ(form->Edit4->Widget()->visibleRegion().boundingRect(), QRect(0, 0, 10, 12));
    EXPECT_EQ(form->Edit3->Widget()->visibleRegion().boundingRect(), QRect(0, 0, 16, 12));
    const QImage panel = form->Panel1->Widget()->grab().toImage();
    // The sunken edge stays whole where the fields would reach over it.
    EXPECT_EQ(panel.pixel(78, 8) & 0xFFFFFFu, RgbOf(clBtnFace));
    EXPECT_EQ(panel.pixel(40, 14) & 0xFFFFFFu, RgbOf(clBtnFace));
}

// The selected tab joins its page: it covers the frame's top edge, which the
// other tabs stand on.
TEST_F(Layout, TheSelectedTabJoinsItsPage) {
    CreateAndShow();
    for (int page = 0; page < 3; ++page) {
        ShowPage(page);
        const QImage image = form->PageControl1->Widget()->grab().toImage();
        const int frameTop = form->TabSheet1->Top() - 4;
        for (int tab = 0; tab < 3; ++tab) {
            const QPoint below(Tabs()->tabRect(tab).center().x(), frameTop);
            const QRgb expected = tab == page ? RgbOf(clBtnFace) : RgbOf(clBtnHighlight);
            EXPECT_EQ(image.pixel(below) & 0xFFFFFFu, expected) << page << " " << tab;
        }
    }
}

TEST_F(Layout, TabVisitsTheControlsOfTheShownPageInOrder) {
    CreateAndShow();
    EXPECT_EQ(FocusedControl(*form), "PageControl1");
    EXPECT_EQ(TabWalk(), (std::vector<std::string>{
                             "PageControl1", "Calendar1", "ComboBox1", "SpinEdit1", "Edit1",
                             "Edit2", "Edit3", "Button1", "Button2", "Button3", "PageControl1"}));
    ShowPage(1);
    EXPECT_EQ(TabWalk(),
              (std::vector<std::string>{"PageControl1", "CheckBox2", "ComboBox3", "Button1",
                                        "Button2", "Button3", "PageControl1"}));
    ShowPage(2);
    EXPECT_EQ(TabWalk(),
              (std::vector<std::string>{"PageControl1", "CheckBox1", "ComboBox2", "Button4",
                                        "Button1", "Button2", "Button3", "PageControl1"}));
}

TEST_F(Layout, TheColonsCannotBeFocusedWithTabNorEdited) {
    CreateAndShow();
    form->Edit2->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusedControl(*form), "Edit3");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedControl(*form), "Edit2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedControl(*form), "Edit1");

    QTest::mouseClick(form->Edit4->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::keyClicks(form->Edit4->Widget(), "12");
    QTest::keyClick(form->Edit4->Widget(), Qt::Key_Backspace);
    EXPECT_EQ(form->Edit4->Text(), ":");
}

}  // namespace
