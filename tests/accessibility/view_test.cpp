// SPDX-License-Identifier: MIT
// The view assistive technology gets of the dialog (controls/access/assistive_view):
// a tree in which every object is its parent's child at its own index, extents
// in the screen's pixels on a screen scaled by 2, the dialog unavailable while
// the error box is up, and nothing left of a widget's view once it is gone.
#include <gtest/gtest.h>
#include <qpa/qplatformwindow.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "controls/access/assistive_view.h"
#include "controls/application.h"
#include "controls/button.h"
#include "controls/calendar.h"
#include "controls/combo_box.h"
#include "controls/edit.h"
#include "controls/form.h"
#include "controls/page_control.h"
#include "controls/spin_edit.h"
#include "drive/error_boxes.h"
#include "tests/support/dialog_fixture.h"

namespace {

// Before the application starts: the whole program sees a screen at scale 2.
const bool kScaled = [] { return setenv("QT_SCALE_FACTOR", "2", 1) == 0; }();

struct Node {
    QAccessibleInterface* iface;
    std::string path;
};

// Every object under `root`, each checked on the way: its parent is the object
// it was reached from, and that object gives it back at its index.
std::vector<Node> Walk(QAccessibleInterface* root, const std::string& name) {
    std::vector<Node> found;
    std::function<void(QAccessibleInterface*, const std::string&)> visit =
        [&](QAccessibleInterface* iface, const std::string& path) {
            found.push_back({iface, path});
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface* child = iface->child(i);
                const std::string at = path + "/" + std::to_string(i);
                if (child == nullptr) {
                    ADD_FAILURE() << at << ": no child";
                    continue;
                }
                const std::string here =
                    at + " (" + child->text(QAccessible::Name).toStdString() + ")";
                EXPECT_EQ(child->parent(), iface) << here;
                EXPECT_EQ(iface->indexOfChild(child), i) << here;
                EXPECT_FALSE(child->state().invalid) << here;
                visit(child, here);
            }
        };
    visit(root, name);
    return found;
}

class View : public DialogFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(kScaled);
        DialogFixture::SetUp();
        CreateAndShow();
    }
    QAccessibleInterface* Window() const {
        return QAccessible::queryAccessibleInterface(form->Widget()->window());
    }
    QComboBox* MonthBox() const { return qobject_cast<QComboBox*>(form->ComboBox1->Widget()); }
};

// On every page, with the month list dropped down and with the error box up.
TEST_F(View, EveryObjectIsItsParentsChildAtItsIndex) {
    ASSERT_EQ(QApplication::primaryScreen()->devicePixelRatio(), 2.0);
    int tabs = 0;
    for (TTabSheet* page : {form->TabSheet1, form->TabSheet2, form->TabSheet3}) {
        form->PageControl1->SetActivePage(page);
        QApplication::processEvents();
        for (const Node& node : Walk(Window(), "dialog")) {
            tabs += node.iface->role() == QAccessible::PageTab ? 1 : 0;
        }
    }
    EXPECT_EQ(tabs, 3 * 3);

    MonthBox()->showPopup();
    QApplication::processEvents();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(MonthBox()->view());
    EXPECT_GE(Walk(list, "month list").size(), 12U);
    MonthBox()->hidePopup();

    const auto boxes =
        CaptureErrorBoxes([] { Application->ShowException("Fout"); },
                          [&](QMessageBox& box) {
                              const std::vector<Node> nodes =
                                  Walk(QAccessible::queryAccessibleInterface(&box), "box");
                              EXPECT_GE(nodes.size(), 3U);
                              Walk(Window(), "dialog under the box");
                          });
    EXPECT_EQ(boxes.size(), 1U);
}

// While the box is up nothing of the dialog is focused, focusable or workable,
// Qt's controls and the library's, parts included; the box's own are.
TEST_F(View, DialogIsUnavailableWhileTheErrorBoxIsUp) {
    form->Edit1->SetFocus();
    QApplication::processEvents();
    const auto boxes = CaptureErrorBoxes(
        [] { Application->ShowException("Fout"); },
        [&](QMessageBox& box) {
            for (const Node& node : Walk(Window(), "dialog")) {
                const QAccessible::State state = node.iface->state();
                EXPECT_TRUE(state.disabled) << node.path;
                EXPECT_FALSE(state.focusable) << node.path;
                EXPECT_FALSE(state.focused) << node.path;
                EXPECT_EQ(node.iface->actionInterface(), nullptr) << node.path;
                EXPECT_EQ(node.iface->editableTextInterface(), nullptr) << node.path;
            }
            QAccessibleInterface* ok =
                QAccessible::queryAccessibleInterface(box.button(QMessageBox::Ok));
            EXPECT_FALSE(ok->state().disabled);
            EXPECT_TRUE(ok->state().focusable);
            EXPECT_NE(ok->actionInterface(), nullptr);
        });
    ASSERT_EQ(boxes.size(), 1U);
    QAccessibleInterface* hours = QAccessible::queryAccessibleInterface(form->Edit1->Widget());
    EXPECT_TRUE(hours->state().focusable);
    EXPECT_FALSE(hours->state().disabled);
}

// A rectangle of `widget` in the screen's pixels, where it is drawn at scale 2.
QRect Drawn(const QWidget* widget, const QRect& local) {
    const QPoint topLeft = widget->mapToGlobal(local.topLeft());
    return {topLeft * 2, local.size() * 2};
}

// Qt's controls, the library's, their parts and the open month list's items.
TEST_F(View, ExtentsAreInTheScreensPixels) {
    QWidget* ok = form->Button1->Widget();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ok)->rect(), Drawn(ok, ok->rect()));
    QWidget* calendar = form->Calendar1->Widget();
    const QRect calendarRect = QAccessible::queryAccessibleInterface(calendar)->rect();
    EXPECT_EQ(calendarRect, Drawn(calendar, calendar->rect()));
    QAccessibleInterface* cell =
        QAccessible::queryAccessibleInterface(calendar)->tableInterface()->cellAt(3, 3);
    EXPECT_TRUE(calendarRect.contains(cell->rect())) << "cell outside its calendar";
    EXPECT_GT(cell->rect().width(), calendarRect.width() / 8);

    MonthBox()->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = MonthBox()->view();
    QAccessibleInterface* listIface = QAccessible::queryAccessibleInterface(list);
    int items = 0;
    for (const Node& node : Walk(listIface, "month list")) {
        if (node.iface->role() != QAccessible::ListItem) {
            continue;
        }
        const int row = node.iface->tableCellInterface() != nullptr
                            ? node.iface->tableCellInterface()->rowIndex()
                            : items;
        const QRect item = list->visualRect(MonthBox()->model()->index(row, 0));
        if (!list->viewport()->rect().intersects(item)) {
            continue;
        }
        EXPECT_EQ(node.iface->rect(), Drawn(list->viewport(), item)) << node.path;
        ++items;
    }
    EXPECT_GE(items, 8);
    MonthBox()->hidePopup();
}

// The window manager may put the window at an odd screen pixel, where Qt rounds
// its position to a device-independent pixel: every rectangle is still where
// it is drawn, from the window's corner on the screen, and a point there finds
// what is drawn at it.
TEST_F(View, ExtentsFollowTheWindowToAnOddScreenPixel) {
    QWindow* window = form->Widget()->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->handle(), nullptr);
    const QRect before = window->handle()->geometry();
    window->handle()->setGeometry(QRect(QPoint(201, 151), before.size()));
    QApplication::processEvents();
    const QPoint corner = window->handle()->geometry().topLeft();
    // The platform may add its frame; the corner stays odd.
    ASSERT_TRUE(corner.x() % 2 == 1 && corner.y() % 2 == 1) << corner.x() << "," << corner.y();
    const auto drawn = [&](const QWidget* widget, const QRect& local) {
        const QPoint inWindow = widget->mapTo(widget->window(), local.topLeft());
        return QRect(corner + inWindow * 2, local.size() * 2);
    };
    for (TControl* control : std::initializer_list<TControl*>{form->Button1, form->Image2,
                                                              form->Calendar1, form->Edit1}) {
        QWidget* widget = control->Widget();
        EXPECT_EQ(QAccessible::queryAccessibleInterface(widget)->rect(),
                  drawn(widget, widget->rect()))
            << widget->objectName().toStdString();
    }
    QWidget* calendar = form->Calendar1->Widget();
    QAccessibleInterface* calendarIface = QAccessible::queryAccessibleInterface(calendar);
    QAccessibleInterface* cell = calendarIface->tableInterface()->cellAt(3, 3);
    const QRect cellRect = cell->rect();
    EXPECT_EQ((cellRect.topLeft() - corner).x() % 2, 0) << "a cell drawn off the window's pixels";
    EXPECT_EQ(calendarIface->childAt(cellRect.left(), cellRect.top()), cell);
    EXPECT_EQ(calendarIface->childAt(cellRect.right(), cellRect.bottom()), cell);
}

// A widget's view and the interface inside it, the library's or Qt's, go with
// the widget: nothing of it stays registered.
TEST_F(View, AWidgetsInterfacesGoWithIt) {
    std::vector<QAccessible::Id> inside;
    {
        TForm owner;
        TEdit edit(&owner);
        QPushButton plain(owner.ClientWidget());
        for (QWidget* widget : {edit.Widget(), static_cast<QWidget*>(&plain)}) {
            QAccessibleInterface* view = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(view, nullptr);
            QAccessibleInterface* inner = AssistiveView::Unwrap(view);
            ASSERT_NE(inner, view) << widget->metaObject()->className() << " is not wrapped";
            inside.push_back(QAccessible::uniqueId(inner));
        }
    }
    for (const QAccessible::Id id : inside) {
        EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
    }
}

// A time field that had the focus and lost it is asked for its focused child
// (the question went back and forth between the view and Qt's interface
// without end), and the window's focused child is where the focus is now.
TEST_F(View, FocusIsFoundAfterItMovedOn) {
    const std::vector<TWinControl*> had = {form->Edit1, form->Edit2, form->Edit3, form->Calendar1};
    for (TWinControl* control : had) {
        control->SetFocus();
        QApplication::processEvents();
        ASSERT_TRUE(control->Widget()->hasFocus());
    }
    form->Button1->SetFocus();
    QApplication::processEvents();
    // Qt's own answer for a field that had the focus is the field itself.
    for (TWinControl* control : had) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control->Widget());
        QAccessibleInterface* focused = iface->focusChild();
        EXPECT_TRUE(focused == nullptr || focused == iface) << control->Name;
    }
    EXPECT_EQ(Window()->focusChild(),
              QAccessible::queryAccessibleInterface(form->Button1->Widget()));
}

}  // namespace
