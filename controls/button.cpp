// SPDX-License-Identifier: MIT
#include "controls/button.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "controls/base/look.h"

namespace {

class ButtonWidget : public QPushButton {
public:
    ButtonWidget(TButton& owner, QWidget* parent) : QPushButton(parent), owner_(owner) {
        setAutoDefault(false);
        setDefault(false);
        connect(this, &QPushButton::clicked, this, [this] { owner_.Click(); });
    }

protected:
    // The button with the focus is the one Enter presses, and is drawn so: a
    // frame in the window-frame colour around a button one pixel smaller.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        if (hasFocus()) {
            painter.setPen(ToQColor(clWindowFrame));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
            option.rect.adjust(1, 1, -1, -1);
            option.features |= QStyleOptionButton::DefaultButton;
        }
        painter.drawControl(QStyle::CE_PushButton, option);
    }

    void keyPressEvent(QKeyEvent* event) override {
        // The keypad's Enter carries the keypad modifier; it presses like the main Enter.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!event->isAutoRepeat()) {
                click();
            }
            return;
        }
        QPushButton::keyPressEvent(event);
    }

private:
    TButton& owner_;
};

}  // namespace

TButton::TButton(TWinControl* parent)
    : TWinControl(parent, new ButtonWidget(*this, parent->ClientWidget())) {
    SetTabStop(true);
    ApplyLook();
}

std::string TButton::Caption() const {
    return static_cast<QPushButton*>(Widget())->text().toStdString();
}

void TButton::SetCaption(const std::string& caption) {
    if (Caption() == caption) {
        return;
    }
    static_cast<QPushButton*>(Widget())->setText(QString::fromStdString(caption));
}

void TButton::Click() {
    RaiseEvent(OnClick, this);
}
