// SPDX-License-Identifier: MIT
#include "controls/combo_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemDelegate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStylePainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "controls/access/accessible.h"
#include "controls/access/interface_factory.h"
#include "controls/base/arrow_style.h"
#include "controls/base/look.h"

namespace {

constexpr int kDropDownCount = 8;

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// Qt 6.8: the list's item delegate sizes a row by the font's line height
// rounded to whole pixels each way (12 pixels for the dialog's font), where Qt
// 6.4 rounded the font's own line height up (13); the rows keep the 6.4 height,
// taken from the font's design ascender and descender (its hhea table). Pinned
// by Layout.OpenMonthListShowsEightRowsOfThirteenPixels.
class ListRowDelegate : public QItemDelegate {
public:
    using QItemDelegate::QItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QItemDelegate::sizeHint(option, index);
        const DesignMetrics design = FontDesignMetrics(option.font);
        const int line = static_cast<int>(std::ceil(design.ascent + design.descent - 1e-6));
        size.setHeight(std::max(size.height(), line));
        return size;
    }
};
#endif

// The edit field: typed characters go through auto-completion first, and
// Backspace always reports a change.
class ComboEdit : public QLineEdit {
public:
    ComboEdit(TComboBox& owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {
        connect(this, &QLineEdit::textEdited, this, [this] { owner_.Edited(); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        if (plain && event->key() == Qt::Key_Backspace) {
            owner_.Backspace([this, event] { QLineEdit::keyPressEvent(event); });
            return;
        }
        const QString text = event->text();
        if (plain && text.size() == 1 && text[0].isPrint() &&
            owner_.CompleteTyped(text.toStdString())) {
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    TComboBox& owner_;
};

// The edit field goes by the box's name. Its value is the chosen item's place
// in the list, so that a change of the item is announced as a new value: a
// reader speaks that where it passes over a text replaced by the program.
class ComboEditAccessible : public Accessibility::LineEditAccessible,
                            public QAccessibleValueInterface {
public:
    using LineEditAccessible::LineEditAccessible;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return LineEditAccessible::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return Box()->accessibleName();
        }
        return LineEditAccessible::text(t);
    }

    QVariant currentValue() const override { return Box()->currentIndex(); }
    // Chosen through the box's own interface, as in its list.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return std::max(Box()->count() - 1, 0); }
    QVariant minimumValue() const override { return Box()->currentIndex() < 0 ? -1 : 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()->parentWidget()); }
};

// The box takes the keys before its edit field: the arrows step through the
// list, Enter and Escape do nothing here, the rest goes on to the edit field.
// Qt's box would also pick the item matching the text when the field loses the
// focus or gets Enter; a choice is only ever made in the list, so those
// connections are cut.
class ComboWidget : public QComboBox {
public:
    ComboWidget(TComboBox& owner, QWidget* parent) : QComboBox(parent), owner_(owner) {
        // Before the field exists: adopting it can already ask for its interface.
        Accessibility::InstallInterface<ComboEdit, ComboEditAccessible>();
        setLineEdit(new ComboEdit(owner, this));
        setCompleter(nullptr);
        setInsertPolicy(QComboBox::NoInsert);
        setMaxVisibleItems(kDropDownCount);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        setItemDelegate(new ListRowDelegate(this));
#endif
        setFrame(true);
        disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
        disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
        connect(this, &QComboBox::activated, this, [this](int index) { owner_.ChooseItem(index); });
        // A new item is a new value of the field, announced whoever chose it.
        connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (QAccessible::isActive()) {
                Accessibility::Announce(QAccessibleValueChangeEvent(lineEdit(), index));
            }
        });
    }

    // The list is made when first dropped down; installing again changes nothing.
    void showPopup() override {
        view()->installEventFilter(this);
        // The list's scroll bar has the box's arrows.
        QScrollBar* bar = view()->verticalScrollBar();
        if (bar->style() != ArrowStyle::Shared()) {
            bar->setStyle(ArrowStyle::Shared());
        }
        QComboBox::showPopup();
    }

protected:
    // Qt's own painting, with the program's arrow. The arrow is drawn
    // afresh each time and kept in no cache: Qt's style keeps its arrow in
    // the pixmap cache under the palette's key, and each colour change gives
    // the box a palette with a new key.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        ArrowStyle::Shared()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

    // In the dropped-down list the keys that move the selection choose at once,
    // as in the closed box; the mouse only moves the highlight until a click.
    // Enter on the item already chosen just closes the list; Escape closes it
    // and keeps what the keys chose, which has been reported already.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool keyPress = event->type() == QEvent::KeyPress;
        // Qt's list takes Enter already when asked whether it is a shortcut.
        if (watched != view() || (!keyPress && event->type() != QEvent::ShortcutOverride)) {
            return QComboBox::eventFilter(watched, event);
        }
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!keyPress && !enter) {
            return false;
        }
        if ((key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) != 0) {
            return false;
        }
        const int count = static_cast<int>(owner_.Items().size());
        switch (key->key()) {
            case Qt::Key_Up:
                return StepInList(-1);
            case Qt::Key_Down:
                return StepInList(1);
            case Qt::Key_PageUp:
                return StepInList(-(kDropDownCount - 1));
            case Qt::Key_PageDown:
                return StepInList(kDropDownCount - 1);
            case Qt::Key_Home:
                return StepInList(-count);
            case Qt::Key_End:
                return StepInList(count);
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (view()->currentIndex().row() == owner_.ItemIndex()) {
                    hidePopup();
                    key->accept();
                    return true;
                }
                return false;
            default:
                return false;
        }
    }

    // The wheel steps through the list only in the focused box.
    void wheelEvent(QWheelEvent* event) override {
        if (!hasFocus() || event->angleDelta().y() == 0) {
            event->ignore();
            return;
        }
        owner_.StepItem(event->angleDelta().y() > 0 ? -1 : 1);
        event->accept();
    }

    void keyPressEvent(QKeyEvent* event) override {
        const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
        switch (event->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
                if (!alt) {
                    owner_.StepItem(event->key() == Qt::Key_Up ? -1 : 1);
                    return;
                }
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
                event->ignore();
                return;
            default:
                break;
        }
        QComboBox::keyPressEvent(event);
    }

private:
    bool StepInList(int step) {
        owner_.StepItem(step);
        // An error box raised by the change may have closed the list.
        if (view()->isVisible() && owner_.ItemIndex() >= 0) {
            const QModelIndex index =
                model()->index(owner_.ItemIndex(), modelColumn(), rootModelIndex());
            view()->setCurrentIndex(index);
            view()->scrollTo(index);
        }
        return true;
    }

    TComboBox& owner_;
};

QComboBox* Box(const TComboBox& box) {
    return static_cast<QComboBox*>(box.Widget());
}

}  // namespace

TComboBox::TComboBox(TWinControl* parent)
    : TWinControl(parent, new ComboWidget(*this, parent->ClientWidget())) {
    SetColor(clWindow);
    SetTabStop(true);
    ApplyLook();
}

void TComboBox::SetItems(const std::vector<std::string>& items) {
    if (items_ == items) {
        return;
    }
    items_ = items;
    const QString text = Box(*this)->lineEdit()->text();
    Box(*this)->clear();
    for (const std::string& item : items_) {
        Box(*this)->addItem(QString::fromStdString(item));
    }
    Box(*this)->setCurrentIndex(-1);
    Box(*this)->lineEdit()->setText(text);
    itemIndex_ = -1;
}

void TComboBox::SetItemIndex(int index) {
    if (index == itemIndex_ || index < -1 || index >= static_cast<int>(items_.size())) {
        return;
    }
    SelectInList(index);
    ShowText(index < 0 ? std::string() : items_[static_cast<size_t>(index)]);
}

// Qt's own current index is kept equal to ours, so that the drop-down list
// opens on the selected item; moving it must not touch the edit field.
void TComboBox::SelectInList(int index) {
    itemIndex_ = index;
    QLineEdit* edit = Box(*this)->lineEdit();
    const QString text = edit->text();
    const int start = edit->selectionStart();
    const int length = static_cast<int>(edit->selectedText().size());
    const int cursor = edit->cursorPosition();
    Box(*this)->setCurrentIndex(index);
    if (edit->text() != text) {
        edit->setText(text);
    }
    if (length > 0) {
        edit->setSelection(start, length);
    } else {
        edit->setCursorPosition(cursor);
    }
}

std::string TComboBox::Text() const {
    return Box(*this)->lineEdit()->text().toStdString();
}

void TComboBox::SetText(const std::string& text) {
    if (Text() != text) {
        ShowText(text);
    }
}

void TComboBox::ShowText(const std::string& text) {
    Box(*this)->lineEdit()->setText(QString::fromStdString(text));
}

void TComboBox::ApplyLook() {
    ApplyFieldLook();
    Box(*this)->lineEdit()->setPalette(Widget()->palette());
}

void TComboBox::StepItem(int step) {
    const int last = static_cast<int>(items_.size()) - 1;
    const int index = std::clamp(itemIndex_ + step, 0, last);
    if (last >= 0 && index != itemIndex_) {
        ChooseItem(index);
    }
}

void TComboBox::ChooseItem(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        return;
    }
    SelectInList(index);
    ShowText(items_[static_cast<size_t>(index)]);
    Box(*this)->lineEdit()->selectAll();
    RaiseEvent(OnChange, this);
}

bool TComboBox::CompleteTyped(const std::string& character) {
    QLineEdit* edit = Box(*this)->lineEdit();
    const QString text = edit->text();
    QString search = edit->hasSelectedText() ? text.left(edit->selectionStart()) : text;
    search += QString::fromStdString(character);
    for (size_t i = 0; i < items_.size(); ++i) {
        const QString item = QString::fromStdString(items_[i]);
        if (!item.startsWith(search, Qt::CaseInsensitive)) {
            continue;
        }
        const int previous = itemIndex_;
        SelectInList(static_cast<int>(i));
        ShowText((search + item.mid(search.size())).toStdString());
        edit->setSelection(static_cast<int>(search.size()),
                           static_cast<int>(item.size() - search.size()));
        if (itemIndex_ != previous) {
            RaiseEvent(OnChange, this);
        }
        return true;
    }
    return false;
}

// The list selection goes first, so that the change the key's edit reports
// already has none; a key that deletes nothing reports a change of its own.
void TComboBox::Backspace(const std::function<void()>& deleteKey) {
    SelectInList(-1);
    const std::string before = Text();
    deleteKey();
    if (Text() == before) {
        RaiseEvent(OnChange, this);
    }
}

void TComboBox::Edited() {
    RaiseEvent(OnChange, this);
}
