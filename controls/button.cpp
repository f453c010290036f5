#include "controls/button.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

class ButtonWidget : public QPushButton {
public:
    ButtonWidget(TButton& owner, QWidget* parent) : QPushButton(parent), owner_(owner) {
        setAutoDefault(false);
        setDefault(false);
        connect(this, &QPushButton::clicked, this, [this] { owner_.Click(); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            event->modifiers() == Qt::NoModifier) {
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
    static_cast<QPushButton*>(Widget())->setText(QString::fromStdString(caption));
}

void TButton::Click() { RaiseEvent(OnClick, this); }
