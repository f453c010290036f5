// SPDX-License-Identifier: MIT
// TComboBox holding the twelve month names, driven by real keys and clicks:
// when OnChange runs, what the text and the list selection are at that
// moment, and auto-completion of typed prefixes; and the arrows the box and
// its list draw, pixel for pixel at each screen scale.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/arrow_style.h"
#include "controls/combo_box.h"
#include "controls/edit.h"
#include "controls/form.h"

namespace {

// The dark pixels of an arrow: where the first row starts, from the top left
// of the rectangle searched, and each row from the leftmost to the rightmost
// dark pixel of all rows ('#' dark, '.' not).
struct ArrowPixels {
    QPoint at;
    std::vector<std::string> rows;
    bool operator==(const ArrowPixels&) const = default;
};

void PrintTo(const ArrowPixels& arrow, std::ostream* out) {
    *out << "at (" << arrow.at.x() << ", " << arrow.at.y() << ")";
    for (const std::string& row : arrow.rows) {
        *out << " " << row;
    }
}

ArrowPixels DarkPixels(const QImage& image, const QRect& within) {
    const auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 64; };
    QRect found;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (dark(x, y)) {
                found |= QRect(x, y, 1, 1);
            }
        }
    }
    ArrowPixels arrow{found.topLeft() - within.topLeft(), {}};
    for (int y = found.top(); y <= found.bottom(); ++y) {
        std::string row;
        for (int x = found.left(); x <= found.right(); ++x) {
            row += dark(x, y) ? '#' : '.';
        }
        arrow.rows.push_back(row);
    }
    return arrow;
}

// An image of the logical size at the screen scale, white.
QImage Canvas(QSize size, qreal ratio) {
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

QRect Scaled(const QRect& rect, qreal ratio) {
    return QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toAlignedRect();
}

// What the program's style draws for a closed box of the dialog's size.
ArrowPixels DrawnBoxArrow(QComboBox* combo, qreal ratio) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = QRect(0, 0, 78, 21);
    option.editable = true;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    QImage image = Canvas(option.rect.size(), ratio);
    QPainter painter(&image);
    ArrowStyle::Shared()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, combo);
    painter.end();
    const QRect button = ArrowStyle::Shared()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxArrow, combo);
    return DarkPixels(image, Scaled(button, ratio));
}

// What the handler saw: the text, then the list selection.
using Seen = std::vector<std::string>;

class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.SetClientSize(160, 200);
        other = std::make_unique<TEdit>(&form);
        other->SetBounds(8, 8, 40, 20);
        box = std::make_unique<TComboBox>(&form);
        box->SetBounds(60, 8, 78, 21);
        box->SetItems({"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus",
                       "september", "oktober", "november", "december"});
        box->OnChange = [this](TObject*) {
            seen.push_back(box->Text() + " " + std::to_string(box->ItemIndex()));
        };
        form.Show();
        form.Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    }

    QWindow* Window() { return form.Widget()->windowHandle(); }
    QComboBox* Combo() { return static_cast<QComboBox*>(box->Widget()); }
    QLineEdit* Line() { return Combo()->lineEdit(); }
    std::string Selected() { return Line()->selectedText().toStdString(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Window(), key, modifiers);
    }
    void Type(const std::string& text) {
        for (char c : text) {
            QTest::keyClick(Window(), c);
        }
    }
    // Clicks into the edit field and selects its whole text by keys.
    void SelectAllByKeys() {
        QTest::mouseClick(Window(), Qt::LeftButton, {},
                          Line()->mapTo(form.Widget(), QPoint(5, Line()->height() / 2)));
        ASSERT_TRUE(box->Focused());
        Key(Qt::Key_A, Qt::ControlModifier);
    }
    void Empty() {
        SelectAllByKeys();
        Key(Qt::Key_Delete);
        seen.clear();
    }

    std::unique_ptr<TEdit> other;
    std::unique_ptr<TComboBox> box;
    Seen seen;
    // Last, so that its window and every widget in it go before the controls.
    TForm form;
};

TEST_F(ComboBoxTest, TypedLettersCompleteToTheFirstMatchingMonth) {
    box->SetItemIndex(0);
    SelectAllByKeys();
    Type("m");
    EXPECT_EQ(box->Text(), "maart");
    EXPECT_EQ(Selected(), "aart");
    Type("e");
    EXPECT_EQ(box->Text(), "mei");
    EXPECT_EQ(Selected(), "i");
    // Raised after the text is complete, once per change of the list selection.
    EXPECT_EQ(seen, (Seen{"maart 2", "mei 4"}));
    Type("i");
    EXPECT_EQ(box->Text(), "mei");
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ComboBoxTest, CapitalLettersAreKeptAsTyped) {
    box->SetItemIndex(0);
    SelectAllByKeys();
    Type("M");
    EXPECT_EQ(box->Text(), "Maart");
    EXPECT_EQ(Selected(), "aart");
    Type("e");
    EXPECT_EQ(box->Text(), "Mei");
    // Leaving the box keeps the text as typed and chooses nothing.
    Key(Qt::Key_Tab);
    EXPECT_FALSE(box->Focused());
    EXPECT_EQ(box->Text(), "Mei");
    EXPECT_EQ(seen, (Seen{"Maart 2", "Mei 4"}));
}

TEST_F(ComboBoxTest, SearchTextEndsAtTheSelectionStartOrTakesTheWholeText) {
    Empty();
    Type("ju");
    EXPECT_EQ(box->Text(), "juni");
    EXPECT_EQ(Selected(), "ni");
    // Without a selection the whole text is searched, wherever the caret is.
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Home);
    Type("l");
    EXPECT_EQ(box->Text(), "juli");
    EXPECT_EQ(Selected(), "i");
    EXPECT_EQ(seen, (Seen{"januari 0", "juni 5", "ju -1", "juli 6"}));
}

TEST_F(ComboBoxTest, TextWithoutMatchIsAnOrdinaryEdit) {
    Empty();
    Type("x");
    EXPECT_EQ(box->Text(), "x");
    Type("y");
    EXPECT_EQ(seen, (Seen{"x -1", "xy -1"}));
}

TEST_F(ComboBoxTest, CompletionToTheSelectedItemRaisesNothing) {
    box->SetItemIndex(2);
    SelectAllByKeys();
    Type("m");
    EXPECT_EQ(box->Text(), "maart");
    EXPECT_EQ(Selected(), "aart");
    EXPECT_EQ(seen, Seen{});
}

TEST_F(ComboBoxTest, BackspaceClearsTheListSelectionAndAlwaysRaises) {
    box->SetItemIndex(0);
    SelectAllByKeys();
    Type("m");
    seen.clear();
    Key(Qt::Key_Backspace);
    EXPECT_EQ(box->Text(), "m");
    EXPECT_EQ(box->ItemIndex(), -1);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(box->Text(), "");
    EXPECT_EQ(seen, (Seen{"m -1", " -1", " -1"}));
    // The selection is gone, so the same letter raises the event again.
    Type("m");
    EXPECT_EQ(seen.back(), "maart 2");
}

TEST_F(ComboBoxTest, EscapeAndEnterDoNothing) {
    box->SetItemIndex(4);
    SelectAllByKeys();
    Type("ju");
    seen.clear();
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        Key(key);
    }
    EXPECT_EQ(box->Text(), "juni");
    EXPECT_EQ(box->ItemIndex(), 5);
    EXPECT_EQ(seen, Seen{});
}

TEST_F(ComboBoxTest, ArrowKeysChooseFromTheListHeldInsideIt) {
    Empty();
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(seen, (Seen{"januari 0", "februari 1", "januari 0"}));
    EXPECT_EQ(Selected(), "januari");
    box->SetItemIndex(11);
    seen.clear();
    Key(Qt::Key_Down);
    EXPECT_EQ(seen, Seen{});
    // After a completion the arrows go on from the completed item.
    SelectAllByKeys();
    Type("s");
    Key(Qt::Key_Down);
    EXPECT_EQ(seen, (Seen{"september 8", "oktober 9"}));
}

TEST_F(ComboBoxTest, ChoiceFromTheDropDownListRaisesOnceWithTheChosenText) {
    box->SetItemIndex(0);
    Combo()->showPopup();
    QAbstractItemView* view = Combo()->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QPoint mei = view->visualRect(Combo()->model()->index(4, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, mei);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(seen, Seen{"mei 4"});

    // The list opens on the selected item; each key that moves in it chooses at
    // once, and Enter then only closes the list.
    Combo()->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(seen, (Seen{"mei 4", "juni 5", "juli 6"}));
    EXPECT_EQ(box->Text(), "juli");
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(seen, (Seen{"mei 4", "juni 5", "juli 6"}));
}

// The keys of the dropped-down list, each a choice of its own; Escape closes the
// list and keeps the last one. The mouse only moves the highlight.
TEST_F(ComboBoxTest, KeysInTheDroppedDownListChooseAtOnce) {
    struct Case {
        Qt::Key key;
        int from;
        std::string seen;
    };
    const Case cases[] = {
        {Qt::Key_Up, 4, "april 3"},
        {Qt::Key_Down, 4, "juni 5"},
        {Qt::Key_Home, 4, "januari 0"},
        {Qt::Key_End, 4, "december 11"},
        {Qt::Key_PageDown, 0, "augustus 7"},
        {Qt::Key_PageUp, 11, "mei 4"},
        {Qt::Key_Up, 0, ""},
        {Qt::Key_Down, 11, ""},
    };
    QAbstractItemView* view = Combo()->view();
    for (const Case& c : cases) {
        SCOPED_TRACE(QTest::toString(c.key));
        box->SetItemIndex(c.from);
        Combo()->showPopup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        seen.clear();
        QTest::keyClick(view, c.key);
        EXPECT_EQ(seen, c.seen.empty() ? Seen{} : Seen{c.seen});
        EXPECT_TRUE(view->isVisible());
        EXPECT_EQ(view->currentIndex().row(), box->ItemIndex());
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(seen.size(), c.seen.empty() ? 0U : 1U);
        if (!c.seen.empty()) {
            EXPECT_EQ(box->Text() + " " + std::to_string(box->ItemIndex()), c.seen);
        }
    }

    // Hovering highlights without choosing; Enter then chooses the highlighted item.
    box->SetItemIndex(0);
    Combo()->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    seen.clear();
    QTest::mouseMove(view->viewport(), view->visualRect(Combo()->model()->index(2, 0)).center());
    EXPECT_EQ(seen, Seen{});
    ASSERT_EQ(view->currentIndex().row(), 2);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(seen, Seen{"maart 2"});
}

TEST_F(ComboBoxTest, AssigningItemIndexRaisesNothing) {
    box->SetItemIndex(3);
    EXPECT_EQ(box->Text(), "april");
    SelectAllByKeys();
    Type("x");
    seen.clear();
    // The list selection is still april, so assigning it again changes nothing.
    box->SetItemIndex(3);
    EXPECT_EQ(box->Text(), "x");
    box->SetItemIndex(5);
    EXPECT_EQ(box->Text(), "juni");
    EXPECT_EQ(seen, Seen{});
}

TEST_F(ComboBoxTest, DeletingAndPastingAreEdits) {
    box->SetItemIndex(3);
    SelectAllByKeys();
    Key(Qt::Key_Delete);
    QGuiApplication::clipboard()->setText(QStringLiteral("mei"));
    Key(Qt::Key_V, Qt::ControlModifier);
    // A text equal to another item is no choice of that item, not even on leaving.
    Key(Qt::Key_Tab);
    EXPECT_EQ(seen, (Seen{" 3", "mei 3"}));
    EXPECT_EQ(box->ItemIndex(), 3);
}

// The arrow as the classic dialog draws it, the same on every Qt release: at
// scale 1 a triangle of odd rows (Qt 6.8's own style draws even ones, wider
// on the right), a pixel left of and above the middle of its button.
TEST_F(ComboBoxTest, DropDownArrowHasTheClassicPixelsAtEveryScale) {
    struct Case {
        qreal ratio;
        ArrowPixels arrow;
    };
    const std::vector<Case> cases = {
        {1, {{4, 6}, {"#######", ".#####.", "..###..", "...#..."}}},
        // Laid out in whole logical pixels, then scaled: lopsided in between.
        {1.25, {{6, 7}, {"########", ".######.", ".#####..", "..###...", "...#...."}}},
        {1.5,
         {{7, 9},
          {"##########", ".########.", ".#######..", "..#####...", "...###....", "....#....."}}},
        {2,
         {{9, 12},
          {"#############", ".###########.", "..#########..", "...#######...", "....#####....",
           ".....###.....", "......#......"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrawnBoxArrow(Combo(), c.ratio), c.arrow) << "at scale " << c.ratio;
    }
    // The box on the screen draws it so.
    const QImage shown = Combo()->grab().toImage();
    QStyleOptionComboBox option;
    option.initFrom(Combo());
    option.subControls = QStyle::SC_All;
    const QRect button = Combo()->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxArrow, Combo());
    EXPECT_EQ(DarkPixels(shown, button), cases[0].arrow);
}

// The open list's scroll bar has the same arrows, up and down.
TEST_F(ComboBoxTest, ListScrollBarArrowsAreTheBoxArrows) {
    QTest::mouseClick(Window(), Qt::LeftButton, {},
                      Combo()->mapTo(form.Widget(), QPoint(Combo()->width() - 5, 10)));
    QScrollBar* bar = Combo()->view()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }));
    const QImage shown = bar->grab().toImage();
    const int button = bar->width();
    const ArrowPixels up = DarkPixels(shown, QRect(0, 0, button, button));
    const ArrowPixels down = DarkPixels(shown, QRect(0, bar->height() - button, button, button));
    EXPECT_EQ(up, (ArrowPixels{{4, 6}, {"...#...", "..###..", ".#####.", "#######"}}));
    EXPECT_EQ(down, (ArrowPixels{{4, 6}, {"#######", ".#####.", "..###..", "...#..."}}));
    Combo()->hidePopup();
}

// Qt's styles keep what they draw in its pixmap cache under the palette's
// key, and every colour change gives the box a palette with a new key: the
// box draws nothing through that cache, or each change would leave a pixmap
// behind until the cache is full. A pixmap put there first, alone within the
// cache's limit, would be pushed out by anything the box put after it.
TEST_F(ComboBoxTest, ColourChangesLeaveNothingInQtsPixmapCache) {
    const int limit = QPixmapCache::cacheLimit();
    QPixmapCache::clear();
    QPixmap first(16, 16);
    first.fill(Qt::red);
    QPixmapCache::setCacheLimit(1);
    const QPixmapCache::Key key = QPixmapCache::insert(first);
    QPixmap found;
    EXPECT_TRUE(QPixmapCache::find(key, &found));
    for (const TColor colour : {clBtnFace, clWindow, clBtnHighlight, clWindow}) {
        box->SetColor(colour);
        Combo()->repaint();
    }
    EXPECT_TRUE(QPixmapCache::find(key, &found));
    QPixmapCache::setCacheLimit(limit);
}

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
// On Qt 6.4 the program's arrows are its style's own, pixel for pixel, at
// every size, scale and state: the dialog looks as it always has there.
TEST(ArrowStyle, DrawsQt64sArrowsPixelForPixel) {
    const QStyle& qt = *QApplication::style();
    const QStyle::PrimitiveElement elements[] = {
        QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown, QStyle::PE_IndicatorArrowLeft,
        QStyle::PE_IndicatorArrowRight};
    const QStyle::State states[] = {QStyle::State_Enabled, QStyle::State_None,
                                    QStyle::State_Enabled | QStyle::State_Sunken};
    for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        for (int width = 2; width <= 24; ++width) {
            for (const int height : {width - 1, width, width + 3}) {
                for (const QStyle::PrimitiveElement element : elements) {
                    for (const QStyle::State state : states) {
                        QStyleOption option;
                        option.rect = QRect(1, 2, width, height);
                        option.state = state;
                        option.palette = QApplication::palette();
                        QImage ours = Canvas(QSize(width + 4, height + 4), ratio);
                        QImage theirs = ours.copy();
                        {
                            QPainter painter(&ours);
                            ArrowStyle::Draw(element, option, painter, qt);
                        }
                        // Qt 6.4 keeps its arrow under a key without the
                        // scale: the one made at another scale would be drawn.
                        QPixmapCache::clear();
                        {
                            QPainter painter(&theirs);
                            qt.drawPrimitive(element, &option, &painter);
                        }
                        ASSERT_EQ(ours, theirs)
                            << "element " << element << " size " << width << "x" << height
                            << " scale " << ratio << " state " << state;
                    }
                }
            }
        }
    }
}
#endif

}  // namespace
