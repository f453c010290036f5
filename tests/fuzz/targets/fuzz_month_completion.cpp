// SPDX-License-Identifier: MIT
// The month box's auto-completion under any sequence of real key presses on a
// TComboBox holding the twelve Dutch months, on Qt's offscreen platform. After
// each key the box must be where the completion rules put it:
//  - a typed character extends the search text (the text before the selection,
//    or all of it) and, when a month begins with it in any case, the text is
//    the search text as typed plus the rest of that month, the rest selected,
//    the month selected in the list, and OnChange raised when the list
//    selection changed; otherwise the character is an ordinary edit;
//  - Backspace deletes the selection or the character before the caret,
//    clears the list selection and raises OnChange once;
//  - Up and Down choose a neighbouring month; keys that edit nothing change
//    nothing.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/application.h"
#include "controls/combo_box.h"
#include "controls/form.h"

namespace {

const std::vector<std::string> kMonths = {"januari",   "februari", "maart",    "april",
                                          "mei",       "juni",     "juli",     "augustus",
                                          "september", "oktober",  "november", "december"};

class Host : public TForm {
public:
    Host() {
        Make(box, this);
        box->SetBounds(16, 20, 78, 21);
        box->SetItems(kMonths);
        box->OnChange = [this](TObject*) { ++changes; };
    }
    TComboBox* box = nullptr;
    int changes = 0;
};

Host* g_host = nullptr;

struct Action {
    Qt::Key key;
    char character;
    Qt::KeyboardModifiers modifiers;
};

// Characters that complete months, in both cases, and ones that complete none.
const Action kActions[] = {
    {Qt::Key_A, 'a', {}},
    {Qt::Key_B, 'b', {}},
    {Qt::Key_C, 'c', {}},
    {Qt::Key_D, 'd', {}},
    {Qt::Key_E, 'e', {}},
    {Qt::Key_F, 'f', {}},
    {Qt::Key_G, 'g', {}},
    {Qt::Key_I, 'i', {}},
    {Qt::Key_J, 'j', {}},
    {Qt::Key_K, 'k', {}},
    {Qt::Key_L, 'l', {}},
    {Qt::Key_M, 'm', {}},
    {Qt::Key_N, 'n', {}},
    {Qt::Key_O, 'o', {}},
    {Qt::Key_P, 'p', {}},
    {Qt::Key_R, 'r', {}},
    {Qt::Key_S, 's', {}},
    {Qt::Key_T, 't', {}},
    {Qt::Key_U, 'u', {}},
    {Qt::Key_V, 'v', {}},
    {Qt::Key_X, 'x', {}},
    {Qt::Key_M, 'M', {}},
    {Qt::Key_J, 'J', {}},
    {Qt::Key_A, 'A', {}},
    {Qt::Key_S, 'S', {}},
    {Qt::Key_O, 'O', {}},
    {Qt::Key_N, 'N', {}},
    {Qt::Key_D, 'D', {}},
    {Qt::Key_F, 'F', {}},
    {Qt::Key_Space, ' ', {}},
    {Qt::Key_1, '1', {}},
    {Qt::Key_Minus, '-', {}},
    {Qt::Key_Backspace, 0, {}},
    {Qt::Key_Backspace, 0, {}},
    {Qt::Key_Delete, 0, {}},
    {Qt::Key_Left, 0, {}},
    {Qt::Key_Right, 0, {}},
    {Qt::Key_Home, 0, {}},
    {Qt::Key_End, 0, {}},
    {Qt::Key_Left, 0, Qt::ShiftModifier},
    {Qt::Key_Right, 0, Qt::ShiftModifier},
    {Qt::Key_Home, 0, Qt::ShiftModifier},
    {Qt::Key_End, 0, Qt::ShiftModifier},
    {Qt::Key_A, 0, Qt::ControlModifier},
    {Qt::Key_Up, 0, {}},
    {Qt::Key_Down, 0, {}},
    {Qt::Key_Escape, 0, {}},
    {Qt::Key_Return, 0, {}},
};

struct State {
    QString text;
    int selectionStart;
    int selectionLength;
    int cursor;
    int index;
    static State Of(const TComboBox& box) {
        const QLineEdit* edit = static_cast<QComboBox*>(box.Widget())->lineEdit();
        return {edit->text(), edit->selectionStart(), static_cast<int>(edit->selectedText().size()),
                edit->cursorPosition(), box.ItemIndex()};
    }
};

[[noreturn]] void Fail(const State& before, const Action& action, const State& after, int changes,
                       const char* what) {
    std::fprintf(stderr,
                 "month box: %s\n  before \"%s\" selection %d+%d caret %d index %d\n"
                 "  key 0x%x '%c' modifiers %d\n  after \"%s\" selection %d+%d index %d, "
                 "%d change events\n",
                 what, before.text.toUtf8().constData(), before.selectionStart,
                 before.selectionLength, before.cursor, before.index, action.key,
                 action.character ? action.character : ' ', action.modifiers.toInt(),
                 after.text.toUtf8().constData(), after.selectionStart, after.selectionLength,
                 after.index, changes);
    std::abort();
}

// What a typed character must do; returns the failure, or nullptr.
const char* CheckTyped(const State& before, char character, const State& after, int changes) {
    const QString typed(QChar::fromLatin1(character));
    const QString search =
        (before.selectionLength > 0 ? before.text.left(before.selectionStart) : before.text) +
        typed;
    for (size_t i = 0; i < kMonths.size(); ++i) {
        const QString month = QString::fromStdString(kMonths[i]);
        if (!month.startsWith(search, Qt::CaseInsensitive)) {
            continue;
        }
        if (after.text != search + month.mid(search.size()))
            return "wrong completed text";
        if (after.index != static_cast<int>(i))
            return "completion did not select the month";
        const int rest = static_cast<int>(month.size() - search.size());
        if (after.selectionLength != rest || (rest > 0 && after.selectionStart != search.size())) {
            return "completed rest not selected";
        }
        if (changes != (after.index != before.index ? 1 : 0))
            return "wrong change events";
        return nullptr;
    }
    const QString expected =
        before.selectionLength > 0
            ? before.text.left(before.selectionStart) + typed +
                  before.text.mid(before.selectionStart + before.selectionLength)
            : before.text.left(before.cursor) + typed + before.text.mid(before.cursor);
    if (after.text != expected)
        return "an uncompleted character was not an ordinary edit";
    if (changes != 1)
        return "an edit raised no single change event";
    return nullptr;
}

const char* CheckBackspace(const State& before, const State& after, int changes) {
    QString expected = before.text;
    if (before.selectionLength > 0) {
        expected.remove(before.selectionStart, before.selectionLength);
    } else if (before.cursor > 0) {
        expected.remove(before.cursor - 1, 1);
    }
    if (after.text != expected)
        return "Backspace deleted the wrong text";
    if (after.index != -1)
        return "Backspace kept the list selection";
    if (changes != 1)
        return "Backspace raised no single change event";
    return nullptr;
}

const char* CheckStep(const Action& action, const State& before, const State& after, int changes) {
    const int step = action.key == Qt::Key_Up ? -1 : 1;
    if (before.index >= 1 && before.index <= 10 && after.index != before.index + step) {
        return "Up or Down did not choose the neighbouring month";
    }
    if (changes > 1)
        return "a step raised more than one change event";
    if (changes == 1 &&
        (after.index < 0 || after.text != QString::fromStdString(kMonths[after.index]))) {
        return "a chosen month is not shown";
    }
    return nullptr;
}

const char* Check(const Action& action, const State& before, const State& after, int changes) {
    if (after.index < -1 || after.index > 11)
        return "list selection out of range";
    if (action.character != 0 && action.modifiers == Qt::NoModifier) {
        return CheckTyped(before, action.character, after, changes);
    }
    switch (action.key) {
        case Qt::Key_Backspace:
            return CheckBackspace(before, after, changes);
        case Qt::Key_Up:
        case Qt::Key_Down:
            return CheckStep(action, before, after, changes);
        case Qt::Key_Delete:
            return changes == (after.text != before.text ? 1 : 0) ? nullptr
                                                                  : "Delete: wrong change events";
        default:
            if (after.text != before.text || changes != 0 || after.index != before.index) {
                return "a key that edits nothing changed the box";
            }
            return nullptr;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TApplication::Start(*argc, *argv);
    g_host = new Host;
    g_host->Show();
    g_host->Widget()->activateWindow();
    if (!QTest::qWaitForWindowActive(g_host->Widget())) {
        std::fprintf(stderr, "fuzz_month_completion: the host window did not become active\n");
        std::abort();
    }
    g_host->box->SetFocus();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    TComboBox& box = *g_host->box;
    QLineEdit* edit = static_cast<QComboBox*>(box.Widget())->lineEdit();
    // The first byte picks the start: a month chosen by the program and selected
    // whole (as after the dialog's activation and a Tab into the box), or an
    // empty box, or a text that is no month.
    box.SetItemIndex(-1);
    box.SetText("");
    const int start = data[0] % 14;
    if (start < 12) {
        box.SetItemIndex(start);
        edit->selectAll();
    } else if (start == 13) {
        box.SetText("Mei");
    }
    for (size_t i = 1; i < size; ++i) {
        const Action& action = kActions[data[i] % std::size(kActions)];
        const State before = State::Of(box);
        g_host->changes = 0;
        if (action.character != 0) {
            QTest::keyClick(edit, action.character, action.modifiers);
        } else {
            QTest::keyClick(edit, action.key, action.modifiers);
        }
        const State after = State::Of(box);
        if (const char* failure = Check(action, before, after, g_host->changes)) {
            Fail(before, action, after, g_host->changes, failure);
        }
    }
    return 0;
}
