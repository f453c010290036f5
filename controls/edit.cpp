// SPDX-License-Identifier: MIT
#include "controls/edit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "controls/accessible.h"
#include "controls/key_codes.h"
#include "controls/virtual_keys.h"

namespace {

class EditWidget : public QLineEdit {
public:
    // Every change of the text raises OnChange, inside the change, as in a spin edit.
    EditWidget(TEdit& owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {
        connect(this, &QLineEdit::textChanged, this, [this] {
            if (settingText_) {
                // Like a native field, a new text shows from its start, caret first.
                setCursorPosition(0);
            }
            RaiseEvent(owner_.OnChange, &owner_);
        });
    }

    void SetTextFromProgram(const QString& text) {
        settingText_ = true;
        setText(text);
        settingText_ = false;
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
    bool settingText_ = false;
};

QAccessibleInterface* EditFactory(const QString&, QObject* object) {
    auto* edit = dynamic_cast<EditWidget*>(object);
    return edit != nullptr ? AssistiveView::Wrap(object, new Accessibility::LineEditAccessible(edit))
                           : nullptr;
}

}  // namespace

TEdit::TEdit(TWinControl* parent)
    : TWinControl(parent, new EditWidget(*this, parent->ClientWidget())) {
    QAccessible::installFactory(EditFactory);
    SetColor(clWindow);
    SetTabStop(true);
    ApplyLook();
}

std::string TEdit::Text() const {
    return static_cast<QLineEdit*>(Widget())->text().toStdString();
}

void TEdit::SetText(const std::string& text) {
    auto* edit = static_cast<EditWidget*>(Widget());
    const QString value = QString::fromStdString(text);
    if (edit->text() != value) {
        edit->SetTextFromProgram(value);
    }
}

bool TEdit::ReadOnly() const {
    return static_cast<QLineEdit*>(Widget())->isReadOnly();
}

void TEdit::SetReadOnly(bool readOnly) {
    static_cast<QLineEdit*>(Widget())->setReadOnly(readOnly);
}

void TEdit::SetFrameless(bool frameless) {
    auto* edit = static_cast<QLineEdit*>(Widget());
    edit->setFrame(!frameless);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    edit->setTextMargins(0, 0, 0, 0);
}

void TEdit::ApplyLook() {
    ApplyFieldLook();
}
