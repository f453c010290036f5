#include "controls/combo_box.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "controls/look.h"

namespace {

constexpr int kDropDownCount = 8;

class ComboEdit : public QLineEdit {
public:
    ComboEdit(TComboBox& owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {
        connect(this, &QLineEdit::textEdited, this, [this] { owner_.Edited(); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        switch (event->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
                if (plain) {
                    const int step = event->key() == Qt::Key_Up ? -1 : 1;
                    owner_.ChooseItem(std::max(0, owner_.ItemIndex() + step));
                    return;
                }
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
                event->ignore();
                return;
            case Qt::Key_Backspace:
                if (plain) {
                    owner_.Backspace([this, event] { QLineEdit::keyPressEvent(event); });
                    return;
                }
                break;
            default:
                break;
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

class ComboWidget : public QComboBox {
public:
    ComboWidget(TComboBox& owner, QWidget* parent) : QComboBox(parent) {
        setEditable(true);
        setLineEdit(new ComboEdit(owner, this));
        setCompleter(nullptr);
        setInsertPolicy(QComboBox::NoInsert);
        setMaxVisibleItems(kDropDownCount);
        setFrame(true);
        connect(this, &QComboBox::activated, this, [&owner](int index) { owner.ChooseItem(index); });
    }
};

QComboBox* Box(const TComboBox& box) { return static_cast<QComboBox*>(box.Widget()); }

}  // namespace

TComboBox::TComboBox(TWinControl* parent)
    : TWinControl(parent, new ComboWidget(*this, parent->ClientWidget())) {
    SetColor(clWindow);
    SetTabStop(true);
    ApplyLook();
}

void TComboBox::SetItems(const std::vector<std::string>& items) {
    items_ = items;
    const QSignalBlocker block(Widget());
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
    itemIndex_ = index;
    ShowText(index < 0 ? std::string() : items_[static_cast<size_t>(index)]);
}

std::string TComboBox::Text() const { return Box(*this)->lineEdit()->text().toStdString(); }

void TComboBox::SetText(const std::string& text) { ShowText(text); }

void TComboBox::ShowText(const std::string& text) {
    const QSignalBlocker block(Widget());
    Box(*this)->lineEdit()->setText(QString::fromStdString(text));
}

void TComboBox::ApplyLook() {
    TControl::ApplyLook();
    QPalette palette = Widget()->palette();
    SetEnabledColor(palette, QPalette::Base, ToQColor(Color()));
    Widget()->setPalette(palette);
    Box(*this)->lineEdit()->setPalette(palette);
}

void TComboBox::ChooseItem(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        return;
    }
    itemIndex_ = index;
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
        itemIndex_ = static_cast<int>(i);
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

void TComboBox::Backspace(const std::function<void()>& deleteKey) {
    applyingKey_ = true;
    deleteKey();
    applyingKey_ = false;
    itemIndex_ = -1;
    RaiseEvent(OnChange, this);
}

void TComboBox::Edited() {
    if (!applyingKey_) {
        RaiseEvent(OnChange, this);
    }
}
