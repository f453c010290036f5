// SPDX-License-Identifier: MIT
#include "controls/application.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <string>

#include "controls/access/assistive_view.h"
#include "controls/access/bus_guard.h"
#include "controls/base/frame_style.h"
#include "controls/base/image_file.h"
#include "controls/base/look.h"
#include "controls/base/mouse_capture.h"
#include "controls/error_box.h"
#include "controls/form.h"
#include "controls/window/platform_start.h"
#include "controls/window/wayland_shell.h"
#include "runtime/exceptions.h"
#include "runtime/format_settings.h"

TApplication* Application = nullptr;

namespace {

// Rereads the formats when the locale changes while the program runs.
class LocaleWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LocaleChange && watched == qApp) {
            LoadFormatSettingsFromLocale();
        }
        return false;
    }
};

std::string MessageOf(std::exception_ptr exception, bool& silent) {
    silent = false;
    try {
        std::rethrow_exception(exception);
    } catch (const EAbort&) {
        silent = true;
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
    return {};
}

}  // namespace

void TApplication::Start(int& argc, char** argv) {
    if (Application == nullptr) {
        PlatformStart::KeepTheBusFromStarting();
        Application = new TApplication(argc, argv);
    }
}

// The program takes no options, and Qt's own (-reverse, -geometry, -style, ...)
// must change nothing either: Qt sees only the program name. The environment
// stays the host's way to choose the platform and the scale.
TApplication::TApplication(int& argc, char** argv)
    : programName_(argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "datum") {
    qtArgv_[0] = programName_.data();
    PlatformStart::WatchQtsWarnings();
    qt_ = std::make_unique<QApplication>(qtArgc_, qtArgv_);
    PlatformStart::RequireAScreen();
    PlatformStart::StopWatching();
    SetExceptionHandler([this](std::exception_ptr exception) { HandleException(exception); });
    AssistiveView::InstallFactory();
    BusGuard::Install();
    quitRequest_ = std::make_unique<QObject>();

    QApplication::setApplicationVersion(QStringLiteral(DATUM_VERSION));
    // The Wayland app_id, by which a shell finds the menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("nl.datum.datum"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(FrameStyle::CreateWindowsStyle());
    QApplication::setPalette(ClassicPalette());
    QApplication::setFont(DialogFont());
    QIcon icon;
    // The 64 is the 32 drawn for screens of scale 2.
    for (const char* path :
         {":/datum/datum-16.png", ":/datum/datum-32.png", ":/datum/datum-64.png"}) {
        icon.addPixmap(QPixmap::fromImage(ReadImage(QString::fromLatin1(path), "PNG")));
    }
    QApplication::setWindowIcon(icon);
    qt_->installEventFilter(new LocaleWatcher(qt_.get()));

    title_ = TitleFromExecutable(QCoreApplication::applicationFilePath().toStdString());
    LoadFormatSettingsFromLocale();
}

TApplication::~TApplication() {
    SetExceptionHandler(nullptr);
    DestroyForms();
    // Qt 6.4: (and still 6.8) the Wayland client's teardown can hang for ever:
    // an event thread that is quitting may have prepared a read it never
    // cancels, and ~QWaylandDisplay waits for the other thread, blocked in
    // wl_display_read_events. With the windows gone and the requests sent, the
    // process has nothing left to tear down. Pinned by e2e.wayland.exit_stress.
    WaylandShell::EndProcess(0);
}

void TApplication::Initialize() {}

void TApplication::AdoptForm(TForm* form) {
    if (mainForm_ == nullptr) {
        mainForm_ = form;
        // Closing the main form ends the application.
        form->SetCloseAction([this] { Terminate(); });
    }
    form->Widget()->winId();
}

void TApplication::Run() {
    if (mainForm_ == nullptr) {
        return;
    }
    mainForm_->Show();
    running_ = true;
    QApplication::exec();
    running_ = false;
}

void TApplication::Terminate() {
    if (terminated_) {
        return;
    }
    terminated_ = true;
    // Only the loop of Run ends on it: a quit outside Run would make every later
    // modal loop, an error box's included, return at once.
    QMetaObject::invokeMethod(
        quitRequest_.get(),
        [this] {
            if (running_) {
                QCoreApplication::exit(0);
            }
        },
        Qt::QueuedConnection);
}

void TApplication::DestroyForms() {
    delete mainForm_;
    mainForm_ = nullptr;
    terminated_ = false;
    quitRequest_ = std::make_unique<QObject>();
}

void TApplication::HandleException(std::exception_ptr exception) {
    MouseCapture::Cancel();
    bool silent = false;
    const std::string message = MessageOf(exception, silent);
    if (!silent) {
        ShowException(message);
    }
}

void TApplication::ShowException(const std::string& message) {
    const QPointer<QWidget> owner = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    ErrorBox::Show(title_, ErrorBoxText(message), owner);
    // Not every window manager hands the activity back to the box's owner.
    if (owner != nullptr) {
        owner->activateWindow();
        if (focus != nullptr) {
            focus->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
}

std::string TApplication::TitleFromExecutable(const std::string& path) {
    QString name = QString::fromStdString(path.substr(path.find_last_of('/') + 1));
    name = name.left(name.indexOf(QLatin1Char('.')));
    if (name.size() > 1) {
        name = name.left(1) + name.mid(1).toLower();
    }
    return name.toStdString();
}

std::string TApplication::ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}
