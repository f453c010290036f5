// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "controls/button.h"
#include "controls/edit.h"
#include "controls/form.h"
#include "controls/page_control.h"

namespace {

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
        form.Widget()->activateWindow();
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

// Turning to no page, or to a page of another control, leaves the page in front.
TEST_F(PageKeys, TurnsOnlyToItsOwnPages) {
    std::unique_ptr<TPageControl> other;
    std::unique_ptr<TTabSheet> foreign;
    TForm otherForm;
    other = std::make_unique<TPageControl>(&otherForm);
    foreign = std::make_unique<TTabSheet>(other.get());
    pages->SetActivePage(sheets[2].get());
    pages->SetActivePage(nullptr);
    EXPECT_EQ(Page(), 2);
    pages->SetActivePage(foreign.get());
    EXPECT_EQ(Page(), 2);
}

}  // namespace
