// SPDX-License-Identifier: MIT
#include "controls/spin_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>
#include <functional>
#include <limits>

#include "controls/access/accessible.h"
#include "controls/access/interface_factory.h"
#include "controls/access/spin_field.h"
#include "controls/spin_button.h"
#include "runtime/format_settings.h"
#include "runtime/int_text.h"

namespace {

// Keeps typing and pasting within the length limit. Qt validates the text after
// the edit, with the caret just after what was put in; the limit is measured
// against the text before it. What was put in is cut to the room left, so a
// paste keeps what fits, and the beep says that some of it did not. An edit may
// shorten a text the program or a step made longer, but never lengthen it; a
// text the program sets is made the measure before it is set, so it is never cut.
class LengthLimit : public QValidator {
public:
    LengthLimit(const TSpinEdit& owner, QObject* parent) : QValidator(parent), owner_(owner) {}
    State validate(QString& input, int& caret) const override {
        const int limit = owner_.MaxLength();
        if (limit <= 0 || input.size() <= limit || input.size() <= previous_.size()) {
            return Acceptable;
        }
        const qsizetype after = input.size() - caret;
        qsizetype before = 0;
        const qsizetype beforeEnd = std::min<qsizetype>(caret, previous_.size() - after);
        while (before < beforeEnd && input[before] == previous_[before]) {
            ++before;
        }
        const qsizetype room = std::max<qsizetype>(limit - before - after, 0);
        const qsizetype kept = std::min(room, caret - before);
        input = input.left(before + kept) + input.right(after);
        caret = static_cast<int>(before + kept);
        // A caret not after the new text leaves nothing to cut with certainty.
        if (input.size() > std::max<qsizetype>(limit, previous_.size())) {
            return Invalid;
        }
        QApplication::beep();
        return Acceptable;
    }
    void Remember(const QString& text) { previous_ = text; }

private:
    const TSpinEdit& owner_;
    QString previous_;
};

class SpinEditWidget : public QLineEdit {
public:
    SpinEditWidget(TSpinEdit& owner, QWidget* parent)
        : QLineEdit(parent), owner_(owner), limit_(new LengthLimit(owner, this)) {
        setValidator(limit_);
        // Every change of the text raises OnChange, inside the change: the
        // user's edits and the program's assignments and steps alike.
        connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
            // An edit cut back to the text it started from changes nothing.
            if (text == reported_) {
                return;
            }
            reported_ = text;
            limit_->Remember(text);
            RaiseEvent(owner_.OnChange, &owner_);
            // Qt announces the new text; a spin box announces its new value too.
            if (QAccessible::isActive()) {
                Accessibility::Announce(QAccessibleValueChangeEvent(this, owner_.Value()));
            }
        });
    }

    TSpinEdit& Owner() const { return owner_; }

    void SetTextFromProgram(const QString& text) {
        limit_->Remember(text);
        setText(text);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The arrows are the keyboard's step buttons, whatever modifiers are held.
        if (event->key() == Qt::Key_Up) {
            owner_.StepUp();
            return;
        }
        if (event->key() == Qt::Key_Down) {
            owner_.StepDown();
            return;
        }
        const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        const QString text = event->text();
        if (plain && text.size() == 1 && !owner_.AcceptsCharacter(text.toStdString())) {
            QApplication::beep();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    TSpinEdit& owner_;
    LengthLimit* limit_;
    // The text OnChange last reported.
    QString reported_;
};

// A numeric field with step buttons: a spin box whose value is the number.
class SpinEditAccessible : public Accessibility::SpinFieldAccessible {
public:
    explicit SpinEditAccessible(SpinEditWidget* edit)
        : SpinFieldAccessible(edit, QAccessible::SpinBox), spinEdit_(edit->Owner()) {}

    QVariant currentValue() const override { return spinEdit_.Value(); }
    // Equal limits leave the value unlimited.
    QVariant maximumValue() const override {
        return Limited() ? spinEdit_.MaxValue() : std::numeric_limits<Integer>::max();
    }
    QVariant minimumValue() const override {
        return Limited() ? spinEdit_.MinValue() : std::numeric_limits<Integer>::min();
    }
    QVariant minimumStepSize() const override { return spinEdit_.Increment(); }

protected:
    std::function<void()> Step(bool up) const override {
        TSpinEdit* spinEdit = &spinEdit_;
        if (up) {
            return [spinEdit] { spinEdit->StepUp(); };
        }
        return [spinEdit] { spinEdit->StepDown(); };
    }
    void SetNumber(int number) override {
        TSpinEdit* spinEdit = &spinEdit_;
        Accessibility::Later(Edit(), [spinEdit, number] { spinEdit->SetValue(number); });
    }

private:
    bool Limited() const { return spinEdit_.MinValue() != spinEdit_.MaxValue(); }

    TSpinEdit& spinEdit_;
};

}  // namespace

TSpinEdit::TSpinEdit(TWinControl* parent)
    : TWinControl(parent, new SpinEditWidget(*this, parent->ClientWidget())) {
    Accessibility::InstallInterface<SpinEditWidget, SpinEditAccessible>();
    SetColor(clWindow);
    SetTabStop(true);
    button_ = std::make_unique<TSpinButton>(this);
    button_->OnUpClick = [this](TObject*) { StepUp(); };
    button_->OnDownClick = [this](TObject*) { StepDown(); };
    button_->SetFocusControl(this);
    ApplyLook();
}

TSpinEdit::~TSpinEdit() = default;

std::string TSpinEdit::Text() const {
    return static_cast<QLineEdit*>(Widget())->text().toStdString();
}

void TSpinEdit::SetText(const std::string& text) {
    auto* edit = static_cast<SpinEditWidget*>(Widget());
    const QString value = QString::fromStdString(text);
    if (edit->text() == value) {
        return;
    }
    edit->SetTextFromProgram(value);
}

Integer TSpinEdit::Value() const {
    Integer value = 0;
    return TryStrToInt(Text(), value) ? value : minValue_;
}

void TSpinEdit::SetValue(Integer value) {
    if (minValue_ != maxValue_) {
        value = std::clamp(value, minValue_, maxValue_);
    }
    SetText(IntToStr(value));
}

void TSpinEdit::SetLimits(Integer minValue, Integer maxValue) {
    if (minValue_ == minValue && maxValue_ == maxValue) {
        return;
    }
    minValue_ = minValue;
    maxValue_ = maxValue;
}

void TSpinEdit::StepUp() {
    SetValue(static_cast<Integer>(static_cast<std::int64_t>(Value()) + increment_));
}

void TSpinEdit::StepDown() {
    SetValue(static_cast<Integer>(static_cast<std::int64_t>(Value()) - increment_));
}

bool TSpinEdit::AcceptsCharacter(const std::string& character) const {
    if (character.size() != 1) {
        return false;
    }
    const char c = character[0];
    if (c == '\r' || c == '\n') {
        return false;
    }
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || static_cast<unsigned char>(c) < 0x20 ||
           c == 0x7F || character == FormatSettings().DecimalSeparator;
}

void TSpinEdit::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    // Inside the field's sunken edge, one pixel short of its right side.
    button_->SetBounds(width - kButtonWidth - 3, 2, kButtonWidth, height - 5);
    static_cast<QLineEdit*>(Widget())->setTextMargins(0, 0, kButtonWidth + 1, 0);
}

void TSpinEdit::ApplyLook() {
    ApplyFieldLook();
}
