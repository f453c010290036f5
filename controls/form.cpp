// SPDX-License-Identifier: MIT
#include "controls/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>

#include "controls/access/interface_factory.h"
#include "controls/window/fixed_size.h"
#include "controls/window/title_bar.h"

namespace {

// The form that last received the keyboard focus. Leaving for a message box or
// another program does not clear it, which is why activation happens once.
TForm* g_focusedForm = nullptr;

// The window manager's frame offers close and help only; where the program
// draws the title bar, that offers close only.
Qt::WindowFlags FrameFlags() {
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint;
}

class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm& form)
        : QWidget(nullptr, FrameFlags()), form_(form), caption_(TitleBar::Attach(this)) {
        setAutoFillBackground(true);
    }

    // The height of the title bar the window draws itself, if any.
    int Caption() const { return caption_; }

protected:
    void closeEvent(QCloseEvent* event) override {
        // The window stays until the posted quit is processed.
        event->ignore();
        form_.Close();
    }

    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
            focusWidget() == nullptr) {
            // A window active for the first time hands the focus to its first control
            // in tab order; later it gets back the control that had it.
            const auto order = form_.TabOrderList();
            for (TWinControl* control : order) {
                if (control->CanFocus()) {
                    control->SetFocus();
                    break;
                }
            }
        }
    }

private:
    TForm& form_;
    const int caption_;
};

}  // namespace

TForm::TForm() : TWinControl(nullptr, new FormWindow(*this)), client_(new QWidget(Widget())) {
    Accessibility::InstallInterface<FormWindow, Accessibility::InRole<QAccessible::Dialog>>();
    SetColor(clBtnFace);
    ApplyLook();
    QObject::connect(qApp, &QApplication::focusChanged, client_, [this](QWidget*, QWidget* now) {
        if (now != nullptr && now->window() == Widget()) {
            FocusEntered();
        }
    });
}

TForm::~TForm() {
    if (g_focusedForm == this) {
        g_focusedForm = nullptr;
    }
    QWidget* window = Widget();
    QObject::disconnect(qApp, nullptr, client_, nullptr);
    delete window;
}

void TForm::FocusEntered() {
    if (g_focusedForm == this) {
        return;
    }
    g_focusedForm = this;
    RaiseEvent(OnActivate, this);
}

std::string TForm::Caption() const {
    return Widget()->windowTitle().toStdString();
}

void TForm::SetCaption(const std::string& caption) {
    if (Caption() == caption) {
        return;
    }
    Widget()->setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetBorderWidth(int width) {
    if (borderWidth_ == width) {
        return;
    }
    borderWidth_ = width;
    UpdateGeometry();
}

void TForm::SetClientSize(int width, int height) {
    if (clientWidth_ == width && clientHeight_ == height) {
        return;
    }
    clientWidth_ = width;
    clientHeight_ = height;
    UpdateGeometry();
}

void TForm::UpdateGeometry() {
    const int caption = static_cast<FormWindow*>(Widget())->Caption();
    const QPoint plate = FixedSize::Plate(Widget()).topLeft();
    client_->setGeometry(plate.x() + borderWidth_, plate.y() + caption + borderWidth_, clientWidth_,
                         clientHeight_);
    // The size the window keeps whatever the window system asks.
    FixedSize::Keep(Widget(), QSize(clientWidth_ + 2 * borderWidth_,
                                    caption + clientHeight_ + 2 * borderWidth_));
}

void TForm::SetDesignedPosition(int left, int top) {
    // A window never moved is placed by the window manager, wherever it stands now.
    if (Widget()->testAttribute(Qt::WA_Moved) && Widget()->pos() == QPoint(left, top)) {
        return;
    }
    Widget()->move(left, top);
}

void TForm::Show() {
    Widget()->show();
    Widget()->raise();
    Widget()->activateWindow();
}

void TForm::Close() {
    if (closeAction_) {
        closeAction_();
    } else {
        Widget()->hide();
    }
}

std::vector<TWinControl*> TForm::TabOrderList() {
    std::vector<TWinControl*> order;
    CollectTabOrder(order);
    return order;
}

void TForm::ApplyTabOrder() {
    std::vector<TWinControl*> all;
    // Every focusable control joins the chain; Qt skips the hidden pages.
    CollectTabOrder(all);
    for (size_t i = 1; i < all.size(); ++i) {
        QWidget::setTabOrder(all[i - 1]->FocusWidget(), all[i]->FocusWidget());
    }
}
