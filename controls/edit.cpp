// SPDX-License-Identifier: MIT
#include "controls/edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>

#include "controls/access/accessible.h"
#include "controls/access/interface_factory.h"
#include "controls/access/spin_field.h"
#include "controls/base/key_codes.h"
#include "controls/base/virtual_keys.h"

namespace {

constexpr char kReadAs[] = "datumReadAs";

TEdit::ReadAs ReadAsOf(const QWidget* edit) {
    return static_cast<TEdit::ReadAs>(edit->property(kReadAs).toInt());
}

// The number in a field read as a spin button; text that is none reads as 0.
int NumberIn(const QLineEdit* edit) {
    return edit->text().trimmed().toInt();
}

class EditWidget : public QLineEdit {
public:
    // Every change of the text raises OnChange, inside the change, as in a
    // spin edit: the user's edits and the program's assignments alike. Qt
    // announces a new text; a field read as a spin button announces its new
    // value too, at every step, which a reader speaks where it would let a
    // text pass.
    EditWidget(TEdit& owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {
        connect(this, &QLineEdit::textChanged, this, [this] {
            RaiseEvent(owner_.OnChange, &owner_);
            if (QAccessible::isActive() && ReadAsOf(this) == TEdit::ReadAs::SpinButton) {
                Accessibility::Announce(QAccessibleValueChangeEvent(this, NumberIn(this)));
            }
        });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        Word key = VirtualKeyOf(*event);
        if (key != 0) {
            const bool handled = RaiseEvent(owner_.OnKeyDown, &owner_, key, ShiftStateOf(*event));
            if (!handled || key == 0) {
                return;
            }
        }
        QLineEdit::keyPressEvent(event);
        // The arrows stay in the field instead of travelling to the parent.
        if (key == VK_UP || key == VK_DOWN) {
            event->accept();
        }
    }

private:
    TEdit& owner_;
};

// A field read as a spin button steps as the arrow keys step it, through the
// dialog's own handling; its value is its number. A field read as text is
// plain text, neither editable nor focusable.
class EditAccessible : public Accessibility::SpinFieldAccessible {
public:
    using SpinFieldAccessible::SpinFieldAccessible;

    // Asked each time: the field may be told how it reads after Qt made this.
    QAccessible::Role role() const override {
        switch (ReadAsOf(Edit())) {
            case TEdit::ReadAs::SpinButton:
                return QAccessible::SpinBox;
            case TEdit::ReadAs::Text:
                return QAccessible::StaticText;
            case TEdit::ReadAs::Field:
                break;
        }
        return QAccessible::EditableText;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::EditableTextInterface && role() == QAccessible::StaticText) {
            return nullptr;
        }
        return SpinFieldAccessible::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && role() == QAccessible::StaticText &&
            widget()->accessibleName().isEmpty()) {
            return Accessibility::ReadableText(Edit()->text());
        }
        return SpinFieldAccessible::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = SpinFieldAccessible::state();
        if (role() == QAccessible::StaticText) {
            state.focusable = false;
            state.editable = false;
            state.selectableText = false;
        }
        return state;
    }

    QVariant currentValue() const override { return NumberIn(Edit()); }

protected:
    std::function<void()> Step(bool up) const override {
        QLineEdit* edit = Edit();
        const int key = up ? Qt::Key_Up : Qt::Key_Down;
        return [edit, key] {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(edit, &press);
        };
    }
    void SetNumber(int number) override {
        replaceText(0, characterCount(), QString::number(number));
    }
};

}  // namespace

TEdit::TEdit(TWinControl* parent)
    : TWinControl(parent, new EditWidget(*this, parent->ClientWidget())) {
    Accessibility::InstallInterface<EditWidget, EditAccessible>();
    SetColor(clWindow);
    SetTabStop(true);
    ApplyLook();
}

std::string TEdit::Text() const {
    return static_cast<QLineEdit*>(Widget())->text().toStdString();
}

void TEdit::SetText(const std::string& text) {
    auto* edit = static_cast<QLineEdit*>(Widget());
    const QString value = QString::fromStdString(text);
    if (edit->text() == value) {
        return;
    }
    edit->setText(value);
    // Like a native field, a new text shows from its start, caret first.
    edit->setCursorPosition(0);
}

void TEdit::SetReadAs(ReadAs how) {
    auto* edit = static_cast<QLineEdit*>(Widget());
    if (ReadAsOf(edit) == how) {
        return;
    }
    edit->setProperty(kReadAs, static_cast<int>(how));
}

bool TEdit::ReadOnly() const {
    return static_cast<QLineEdit*>(Widget())->isReadOnly();
}

void TEdit::SetReadOnly(bool readOnly) {
    if (ReadOnly() == readOnly) {
        return;
    }
    static_cast<QLineEdit*>(Widget())->setReadOnly(readOnly);
}

void TEdit::SetFrameless(bool frameless) {
    auto* edit = static_cast<QLineEdit*>(Widget());
    if (edit->hasFrame() == !frameless && edit->alignment() == (Qt::AlignLeft | Qt::AlignTop) &&
        edit->textMargins().isNull()) {
        return;
    }
    edit->setFrame(!frameless);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    edit->setTextMargins(0, 0, 0, 0);
}

void TEdit::ApplyLook() {
    ApplyFieldLook();
}
