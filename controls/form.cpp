#include "controls/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

#include "controls/application.h"
#include "controls/title_bar.h"

namespace {

// The form that last received the keyboard focus. Leaving for a message box or
// another program does not clear it, which is why activation happens once.
TForm* g_focusedForm = nullptr;

// On Wayland the form draws its own title bar, with a close button only: Qt's
// decoration there offers maximise and minimise whatever the window's flags,
// and a maximised configure that a fixed-size window cannot obey ends the
// connection. The bar looks the same on every compositor, which also leaves
// server-side decorations out.
bool DrawsOwnTitleBar() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

Qt::WindowFlags FrameFlags() {
    if (DrawsOwnTitleBar()) {
        return Qt::Window | Qt::FramelessWindowHint;
    }
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint;
}

class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm& form) : QWidget(nullptr, FrameFlags()), form_(form) {
        setAutoFillBackground(true);
        if (DrawsOwnTitleBar()) {
            TitleBar::Create(this);
            // Window managers close on Alt+F4; a compositor that does not gets it here.
            auto* altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
            QObject::connect(altF4, &QShortcut::activated, this, &QWidget::close);
        }
    }

    // The size the window keeps whatever the window system asks.
    void SetDesignedSize(QSize size) {
        designed_ = size;
        if (DrawsOwnTitleBar()) {
            // A Wayland compositor may still send a maximised or full-screen size,
            // which must be obeyed before the window can ask to be restored; so the
            // window admits larger sizes and returns to its own at once.
            setMinimumSize(size);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            resize(size);
        } else {
            setFixedSize(size);
        }
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        // The window stays until the posted quit is processed.
        event->ignore();
        form_.Close();
    }

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (DrawsOwnTitleBar() && size() != designed_) {
            RestoreLater();
        }
    }

    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange && DrawsOwnTitleBar()) {
            RestoreLater();
        }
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
    // A maximised or full-screen window must show the compositor's size until
    // the compositor takes that state back; asking it to is all a client may do,
    // and shrinking before then ends the connection. So the window asks, through
    // its window handle (the widget would shrink at once), and regains its own
    // size when the compositor has restored it. A size imposed in the normal
    // state, by an interactive resize, is simply undone.
    void RestoreLater() {
        QMetaObject::invokeMethod(
            this,
            [this] {
                constexpr Qt::WindowStates kImposed = Qt::WindowMaximized | Qt::WindowFullScreen;
                QWindow* handle = windowHandle();
                if (handle == nullptr) {
                    return;
                }
                if (windowState() & kImposed) {
                    handle->setWindowStates(handle->windowStates() & ~kImposed);
                } else if (size() != designed_) {
                    resize(designed_);
                }
            },
            Qt::QueuedConnection);
    }

    TForm& form_;
    QSize designed_;
};

}  // namespace

TForm::TForm() : TWinControl(nullptr, new FormWindow(*this)), client_(new QWidget(Widget())) {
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
    Widget()->setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetBorderWidth(int width) {
    borderWidth_ = width;
    UpdateGeometry();
}

void TForm::SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    UpdateGeometry();
}

void TForm::UpdateGeometry() {
    const int caption = DrawsOwnTitleBar() ? TitleBar::kHeight : 0;
    client_->setGeometry(borderWidth_, caption + borderWidth_, clientWidth_, clientHeight_);
    static_cast<FormWindow*>(Widget())->SetDesignedSize(
        QSize(clientWidth_ + 2 * borderWidth_, caption + clientHeight_ + 2 * borderWidth_));
}

void TForm::SetDesignedPosition(int left, int top) {
    Widget()->move(left, top);
}

void TForm::Show() {
    Widget()->show();
    Widget()->raise();
    Widget()->activateWindow();
}

void TForm::Close() {
    if (Application != nullptr && Application->MainForm() == this) {
        Application->Terminate();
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
