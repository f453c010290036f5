// SPDX-License-Identifier: MIT
// The accessibility interfaces of the controls the library draws itself, on a
// dialog filled on Wednesday 20 March 2024.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "controls/application.h"
#include "controls/combo_box.h"
#include "controls/edit.h"
#include "controls/page_control.h"
#include "controls/spin_button.h"

#include "drive/error_boxes.h"
#include "runtime/date_time.h"
#include "runtime/format_settings.h"
#include "tests/accessibility/shown_dialog.h"

namespace {

// Qt raises no accessibility event on the offscreen platform, which has no
// bridge; the announcements are checked end to end, through AT-SPI.
class Interfaces : public ShownDialog {
protected:
    // A day cell's name: the whole date in the locale's names.
    static QString DayName(int year, int month, int day) {
        const TFormatSettings& settings = FormatSettings();
        const int weekday = DayOfWeek(EncodeDate(year, month, day));
        return QString::fromStdString(settings.LongDayNames[static_cast<size_t>(weekday - 1)]) +
               QStringLiteral(" %1 ").arg(day) +
               QString::fromStdString(settings.LongMonthNames[static_cast<size_t>(month - 1)]) +
               QStringLiteral(" %1").arg(year);
    }
    // Runs an action and what it leaves to run after the reply.
    static void Act(QAccessibleInterface* iface, const QString& action) {
        ASSERT_TRUE(iface->actionInterface()->actionNames().contains(action));
        iface->actionInterface()->doAction(action);
        QApplication::processEvents();
    }
};

TEST_F(Interfaces, CalendarIsATableOfDayCellsUnderTheDayNames) {
    QAccessibleInterface* calendar = Of(form->Calendar1);
    ASSERT_EQ(calendar->role(), QAccessible::Grouping);
    QAccessibleTableInterface* table = calendar->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(calendar->text(QAccessible::Name), "kalender");
    const TFormatSettings& settings = FormatSettings();
    EXPECT_EQ(calendar->text(QAccessible::Description),
              QString::fromStdString(settings.LongMonthNames[2]) + " 2024");
    EXPECT_EQ(calendar->valueInterface()->currentValue().toInt(), 20);

    // Monday first; 1 March 2024 is a Friday. A header reads as it is drawn:
    // English short names don't fit the cells whole, so two letters of each.
    EXPECT_EQ(table->cellAt(0, 0)->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), "Mo");
    EXPECT_EQ(table->cellAt(1, 3)->text(QAccessible::Name), "");
    EXPECT_TRUE(table->cellAt(1, 3)->actionInterface()->actionNames().isEmpty());
    EXPECT_EQ(table->cellAt(1, 4)->text(QAccessible::Name), DayName(2024, 3, 1));
    EXPECT_EQ(table->cellAt(5, 6)->text(QAccessible::Name), DayName(2024, 3, 31));
    EXPECT_TRUE(DayName(2024, 3, 1)
                    .startsWith(QString::fromStdString(settings.LongDayNames[5])));  // a Friday

    ASSERT_EQ(table->selectedCells().size(), 1);
    QAccessibleInterface* selected = table->selectedCells().front();
    // The chosen day also says so in words, for readers that speak no
    // selected state on the focused cell.
    EXPECT_EQ(selected->text(QAccessible::Name), DayName(2024, 3, 20) + ", geselecteerd");
    EXPECT_TRUE(selected->state().selected);
    EXPECT_EQ(calendar->indexOfChild(selected), 4 * 7 + 2);
}

// The status sentences have a notice, shown to a reader when they change;
// it reads what the status reads, the new status after a synchronisation.
TEST_F(Interfaces, StatusHasANoticeThatReadsTheWholeStatus) {
    QAccessibleInterface* status = Of(form->Label3);
    ASSERT_EQ(status->childCount(), 1);
    QAccessibleInterface* notice = status->child(0);
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    EXPECT_EQ(notice->text(QAccessible::Name), status->text(QAccessible::Name));
    EXPECT_TRUE(notice->text(QAccessible::Name)
                    .contains(QString::fromStdString(form->Label4->Caption()).simplified()));
    EXPECT_EQ(Of(form->Label4)->childCount(), 0);

    form->Label4->SetCaption("1-1-2030 12:00:00");
    EXPECT_TRUE(notice->text(QAccessible::Name).contains("1-1-2030 12:00:00"));
    EXPECT_EQ(notice->text(QAccessible::Name), status->text(QAccessible::Name));
}

// The page control's last child is a notice that reads the page in front,
// told to a reader when a key turns the page while the focus is elsewhere.
TEST_F(Interfaces, PageControlHasANoticeThatReadsThePageInFront) {
    QAccessibleInterface* pages = Of(form->PageControl1);
    const int last = pages->childCount() - 1;
    QAccessibleInterface* notice = pages->child(last);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    EXPECT_EQ(pages->indexOfChild(notice), last);
    EXPECT_EQ(notice->parent(), pages);
    EXPECT_EQ(notice->text(QAccessible::Name), "Datum en tijd");

    form->PageControl1->SelectNextPage(false);
    EXPECT_EQ(notice->text(QAccessible::Name), "Tijd");
    // Qt's own children keep their places before it.
    EXPECT_EQ(pages->child(0)->role(), QAccessible::PageTabList);
    EXPECT_EQ(pages->indexOfChild(pages->child(0)), 0);
}

TEST_F(Interfaces, PressedCellIsChosenAsByAClick) {
    QAccessibleTableInterface* table = Of(form->Calendar1)->tableInterface();
    QAccessibleInterface* old = table->cellAt(4, 2);
    Act(table->cellAt(5, 6), QAccessibleActionInterface::pressAction());

    EXPECT_EQ(form->Calendar1->Day(), 31);
    EXPECT_TRUE(form->Calendar1->Focused());
    EXPECT_FALSE(old->state().selected);
    EXPECT_EQ(old->text(QAccessible::Name), DayName(2024, 3, 20));
    EXPECT_TRUE(table->cellAt(5, 6)->state().selected);
    EXPECT_EQ(table->cellAt(5, 6)->text(QAccessible::Name),
              DayName(2024, 3, 31) + ", geselecteerd");
    EXPECT_TRUE(table->cellAt(5, 6)->state().focused);
}

TEST_F(Interfaces, NewMonthRenamesTheCells) {
    form->Calendar1->SetMonth(2);  // 1 February 2024 is a Thursday
    QAccessibleInterface* calendar = Of(form->Calendar1);
    EXPECT_EQ(calendar->text(QAccessible::Description),
              QString::fromStdString(FormatSettings().LongMonthNames[1]) + " 2024");
    QAccessibleTableInterface* table = calendar->tableInterface();
    EXPECT_EQ(table->cellAt(1, 3)->text(QAccessible::Name), DayName(2024, 2, 1));
    EXPECT_EQ(table->cellAt(5, 6)->text(QAccessible::Name), "");
    ASSERT_EQ(table->selectedCells().size(), 1);
    EXPECT_EQ(table->selectedCells().front()->text(QAccessible::Name),
              DayName(2024, 2, 20) + ", geselecteerd");
    EXPECT_EQ(calendar->indexOfChild(table->selectedCells().front()), 4 * 7 + 1);
}

TEST_F(Interfaces, YearFieldIsASpinBoxWithItsOwnArrows) {
    QAccessibleInterface* year = Of(form->SpinEdit1);
    ASSERT_EQ(year->role(), QAccessible::SpinBox);
    EXPECT_EQ(year->text(QAccessible::Name), "jaar");
    EXPECT_EQ(year->valueInterface()->currentValue().toInt(), 2024);

    Act(year, QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(form->SpinEdit1->Text(), "2025");
    EXPECT_EQ(form->Calendar1->Year(), 2025);

    ASSERT_EQ(year->childCount(), 1);
    QAccessibleInterface* arrows = year->child(0);
    ASSERT_EQ(arrows->childCount(), 2);
    EXPECT_EQ(arrows->child(1)->text(QAccessible::Name), "omlaag");
    Act(arrows->child(1), QAccessibleActionInterface::pressAction());
    Act(arrows->child(1), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(form->SpinEdit1->Text(), "2023");
}

// The ":" between the time's fields is drawn text, not a field of its own.
TEST_F(Interfaces, ColonFieldsCannotBeEdited) {
    for (const TEdit* colon : {form->Edit4, form->Edit5}) {
        QAccessibleInterface* iface = Of(colon);
        EXPECT_EQ(iface->role(), QAccessible::StaticText);
        EXPECT_EQ(iface->text(QAccessible::Name), ":");
        EXPECT_FALSE(iface->state().focusable);
        EXPECT_TRUE(iface->state().readOnly);
        EXPECT_FALSE(iface->state().editable);
        EXPECT_EQ(iface->editableTextInterface(), nullptr);
        EXPECT_EQ(iface->textInterface()->text(0, 1), ":");
    }
    EXPECT_NE(Of(form->Edit1)->editableTextInterface(), nullptr);
}

// Hours, minutes and seconds read as spin buttons named by what they hold,
// their value the number shown, stepped as the arrow keys step them.
TEST_F(Interfaces, TimeFieldsAreNamedSpinButtons) {
    const std::pair<const TEdit*, const char*> fields[] = {
        {form->Edit1, "uren"}, {form->Edit2, "minuten"}, {form->Edit3, "seconden"}};
    for (const auto& [field, name] : fields) {
        QAccessibleInterface* iface = Of(field);
        EXPECT_EQ(iface->role(), QAccessible::SpinBox) << name;
        EXPECT_EQ(iface->text(QAccessible::Name), name);
        ASSERT_NE(iface->valueInterface(), nullptr) << name;
        EXPECT_EQ(iface->valueInterface()->currentValue().toInt(),
                  QString::fromStdString(field->Text()).toInt())
            << name;
        EXPECT_NE(iface->editableTextInterface(), nullptr) << name;
    }
    QAccessibleInterface* hours = Of(form->Edit1);
    EXPECT_EQ(form->Edit1->Text(), "14");
    Act(hours, QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(form->Edit1->Text(), "15");
    EXPECT_EQ(hours->valueInterface()->currentValue().toInt(), 15);
    Act(hours, QAccessibleActionInterface::decreaseAction());
    Act(hours, QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(form->Edit1->Text(), "13");
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(form->SpinButton1->Widget())->text(QAccessible::Name),
        "tijd aanpassen");
}

// The boxes go by the names given them, Qt's box and its edit field alike, and
// say their value apart; "Server:" labels the server box.
TEST_F(Interfaces, DropDownBoxesGoByTheirNames) {
    const std::pair<const TComboBox*, const char*> boxes[] = {
        {form->ComboBox1, "maand"}, {form->ComboBox3, "tijdzone"}, {form->ComboBox2, "server"}};
    for (const auto& [box, name] : boxes) {
        QAccessibleInterface* iface = Of(box);
        EXPECT_EQ(iface->role(), QAccessible::ComboBox) << name;
        EXPECT_EQ(iface->text(QAccessible::Name), name);
        EXPECT_EQ(iface->text(QAccessible::Value), QString::fromStdString(box->Text())) << name;
        QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(
            box->Widget()->focusProxy() != nullptr ? box->Widget()->focusProxy()
                                                   : box->Widget()->findChild<QLineEdit*>());
        ASSERT_NE(edit, nullptr) << name;
        EXPECT_EQ(edit->text(QAccessible::Name), name);
    }
    QAccessibleInterface* month =
        QAccessible::queryAccessibleInterface(form->ComboBox1->Widget()->findChild<QLineEdit*>());
    ASSERT_NE(month->valueInterface(), nullptr);
    EXPECT_EQ(month->valueInterface()->currentValue().toInt(), 2);  // maart
    form->ComboBox1->SetItemIndex(3);
    EXPECT_EQ(month->valueInterface()->currentValue().toInt(), 3);

    const auto labels = Of(form->ComboBox2)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), "Server:");
    const auto named = labels.front().first->relations(QAccessible::Labelled);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named.front().first, Of(form->ComboBox2));
}

// A closed box's list and its items are hidden and hold no focus, whatever
// item is current: a reader following the focus hears the box's field, not an
// item of its list. Once the list is open its items show.
TEST_F(Interfaces, ClosedDropDownListIsHiddenAndUnfocused) {
    const std::pair<const TComboBox*, const char*> boxes[] = {
        {form->ComboBox1, "maand"}, {form->ComboBox3, "tijdzone"}, {form->ComboBox2, "server"}};
    for (const auto& [box, name] : boxes) {
        std::vector<QAccessibleInterface*> pending{Of(box)};
        int items = 0;
        while (!pending.empty()) {
            QAccessibleInterface* iface = pending.back();
            pending.pop_back();
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface* child = iface->child(i);
                if (child == nullptr || child->role() == QAccessible::EditableText) {
                    continue;
                }
                if (child->role() == QAccessible::ListItem) {
                    ++items;
                }
                EXPECT_FALSE(child->state().focused)
                    << name << ": " << child->text(QAccessible::Name).toStdString();
                EXPECT_TRUE(child->state().invisible)
                    << name << ": " << child->text(QAccessible::Name).toStdString();
                pending.push_back(child);
            }
        }
        EXPECT_GT(items, 0) << name;
    }
    auto* month = qobject_cast<QComboBox*>(form->ComboBox1->Widget());
    ASSERT_NE(month, nullptr);
    month->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(month->view()->window()));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(month->view());
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->childCount(), 2);
    EXPECT_FALSE(list->child(2)->state().invisible);
    month->hidePopup();
}

// While the error box is up the dialog's controls, Qt's own and the library's
// alike, report themselves unavailable and offer no action, as the controls of a
// disabled window; the box's own button does not, and all is back once it closes.
TEST_F(Interfaces, ControlsAreUnavailableWhileTheErrorBoxIsUp) {
    const std::vector<std::pair<const char*, QAccessibleInterface*>> controls = {
        {"OK", Of(form->Button1)},
        {"tabs", QAccessible::queryAccessibleInterface(form->PageControl1->FocusWidget())},
        {"month box", Of(form->ComboBox1)},
        {"year field", Of(form->SpinEdit1)},
        {"hours", Of(form->Edit1)},
        {"calendar", Of(form->Calendar1)},
        {"calendar cell", Of(form->Calendar1)->tableInterface()->cellAt(4, 2)},
    };
    const auto expectAvailable = [this, &controls](bool available) {
        for (const auto& [name, iface] : controls) {
            EXPECT_EQ(iface->state().disabled, !available) << name;
            EXPECT_EQ(iface->state().focusable, available) << name;
        }
        EXPECT_EQ(Of(form->Button1)->actionInterface() != nullptr, available);
        EXPECT_EQ(Of(form->Edit1)->editableTextInterface() != nullptr, available);
    };
    expectAvailable(true);

    const auto boxes = CaptureErrorBoxes(
        [] { Application->ShowException("Fout"); },
        [&](QMessageBox& box) {
            expectAvailable(false);
            QAccessibleInterface* ok =
                QAccessible::queryAccessibleInterface(box.button(QMessageBox::Ok));
            EXPECT_FALSE(ok->state().disabled);
            EXPECT_NE(ok->actionInterface(), nullptr);
        });
    ASSERT_EQ(boxes.size(), 1U);
    expectAvailable(true);
}

// Under the error box no interface changes the dialog, whatever a client asks
// of it: the values, the month list's rows, the fields' texts and carets.
TEST_F(Interfaces, NothingChangesTheDialogUnderTheErrorBox) {
    QAccessibleInterface* monthList = nullptr;
    QAccessibleInterface* monthBox =
        QAccessible::queryAccessibleInterface(form->ComboBox1->Widget());
    for (int i = 0; i < monthBox->childCount(); ++i) {
        if (monthBox->child(i)->tableInterface() != nullptr) {
            monthList = monthBox->child(i);
        }
    }
    ASSERT_NE(monthList, nullptr);
    const auto shown = [this] {
        return std::vector<std::string>{form->SpinEdit1->Text(), form->Edit1->Text(),
                                        form->Edit2->Text(), form->ComboBox1->Text(),
                                        std::to_string(form->Calendar1->Day())};
    };
    const std::vector<std::string> before = shown();
    const auto tryEverything = [&] {
        Of(form->SpinEdit1)->valueInterface()->setCurrentValue(1999);
        Of(form->Edit1)->valueInterface()->setCurrentValue(5);
        Of(form->Calendar1)->valueInterface()->setCurrentValue(15);
        monthList->tableInterface()->selectRow(3);
        Of(form->Edit2)->textInterface()->setCursorPosition(1);
        Of(form->Edit2)->textInterface()->setSelection(0, 0, 1);
        Of(form->Edit2)->setText(QAccessible::Value, QStringLiteral("7"));
        QApplication::processEvents();
    };
    const auto boxes = CaptureErrorBoxes([] { Application->ShowException("Fout"); },
                                         [&](QMessageBox&) {
                                             tryEverything();
                                             EXPECT_EQ(shown(), before);
                                             EXPECT_FALSE(form->Edit2->Widget()->hasFocus());
                                         });
    ASSERT_EQ(boxes.size(), 1U);
    QApplication::processEvents();
    EXPECT_EQ(shown(), before);
    auto* minutes = qobject_cast<QLineEdit*>(form->Edit2->Widget());
    EXPECT_FALSE(minutes->hasSelectedText());
}

// Work a client queued just before the box opened is dropped when it comes to
// run under the box, as the user's input is held: no value lands under it and
// no second box stacks on the first.
TEST_F(Interfaces, WorkQueuedBeforeTheErrorBoxIsDropped) {
    const std::string year = form->SpinEdit1->Text();
    const std::string minutes = form->Edit2->Text();
    const int day = form->Calendar1->Day();
    const auto boxes = CaptureErrorBoxes([this, day] {
        Of(form->SpinEdit1)->valueInterface()->setCurrentValue(99999);
        Of(form->SpinEdit1)->valueInterface()->setCurrentValue(1999);
        Of(form->Edit2)->valueInterface()->setCurrentValue(42);
        Of(form->Calendar1)->valueInterface()->setCurrentValue(day == 15 ? 16 : 15);
        Application->ShowException("Fout");
    });
    ASSERT_EQ(boxes.size(), 1U);
    QApplication::processEvents();
    EXPECT_EQ(form->SpinEdit1->Text(), year);
    EXPECT_EQ(form->Edit2->Text(), minutes);
    EXPECT_EQ(form->Calendar1->Day(), day);
}

// What a client sends as a value reads as the nearest whole number; what is
// no number changes nothing.
TEST_F(Interfaces, ValuesAreTakenAsTheNearestWholeNumber) {
    QAccessibleValueInterface* year = Of(form->SpinEdit1)->valueInterface();
    QAccessibleValueInterface* calendar = Of(form->Calendar1)->valueInterface();
    const std::vector<std::pair<QVariant, std::string>> cases = {
        {QVariant(2030.4), "2030"},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), "2030"},
        {QVariant(QStringLiteral("geen getal")), "2030"},
    };
    for (const auto& [value, expected] : cases) {
        year->setCurrentValue(value);
        QApplication::processEvents();
        EXPECT_EQ(form->SpinEdit1->Text(), expected) << value.toString().toStdString();
    }
    calendar->setCurrentValue(10.6);
    QApplication::processEvents();
    EXPECT_EQ(form->Calendar1->Day(), 11);
}

}  // namespace
