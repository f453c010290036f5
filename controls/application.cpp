// SPDX-License-Identifier: MIT
#include "controls/application.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/assistive_view.h"
#include "controls/bus_guard.h"
#include "controls/error_box.h"
#include "controls/form.h"
#include "controls/image_file.h"
#include "controls/look.h"
#include "controls/mouse_capture.h"
#include "controls/wayland_shell.h"
#include "runtime/exceptions.h"
#include "runtime/format_settings.h"

TApplication* Application = nullptr;

namespace {

// What Qt said while it tried the platforms, in order.
QStringList& StartupWarnings() {
    static QStringList warnings;
    return warnings;
}

bool Warned(const QString& text) {
    return std::any_of(StartupWarnings().begin(), StartupWarnings().end(),
                       [&](const QString& warning) { return warning.contains(text); });
}

// The platforms Qt tried and could not start, as its warnings name them; else
// the one asked for. Qt 6.4: (and 6.8) the warning reads "Could not load the Qt
// platform plugin "xcb" ..." or "Could not find ..."; pinned by e2e.no_display.
QStringList FailedPlatforms() {
    static const QRegularExpression failure(
        QStringLiteral("Could not (?:load|find) the Qt platform plugin \"([^\"]*)\""));
    QStringList platforms;
    for (const QString& warning : StartupWarnings()) {
        const QString name = failure.match(warning).captured(1);
        if (!name.isEmpty() && !platforms.contains(name)) {
            platforms.append(name);
        }
    }
    if (platforms.isEmpty()) {
        const char* asked = std::getenv("QT_QPA_PLATFORM");
        const QString list = asked == nullptr || *asked == '\0' ? QStringLiteral("xcb")
                                                                : QString::fromLocal8Bit(asked);
        for (const QString& entry : list.split(u';', Qt::SkipEmptyParts)) {
            platforms.append(entry.section(u':', 0, 0));
        }
    }
    return platforms;
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string WhereWaylandLooked() {
    const std::string name = Variable("WAYLAND_DISPLAY");
    if (!name.empty() && name.front() == '/') {
        return "WAYLAND_DISPLAY=" + name;
    }
    const std::string unset = name.empty() ? "WAYLAND_DISPLAY is not set, " : "";
    const std::string runtime = Variable("XDG_RUNTIME_DIR");
    if (runtime.empty()) {
        return unset + "XDG_RUNTIME_DIR is not set";
    }
    return unset + "looked for " + runtime + "/" + (name.empty() ? "wayland-0" : name);
}

// What a platform looked for and did not find, as the user can check it.
std::string WhatWasMissing(const QString& platform) {
    if (Warned(QStringLiteral("Could not find the Qt platform plugin \"") + platform + u'"')) {
        return "the platform \"" + platform.toStdString() + "\" is not installed";
    }
    if (platform == QLatin1String("xcb") &&
        Warned(QStringLiteral("could not connect to display"))) {
        const std::string display = Variable("DISPLAY");
        return display.empty() ? "no X display (DISPLAY is not set)"
                               : "no X display at DISPLAY=" + display;
    }
    if (platform.startsWith(QLatin1String("wayland")) &&
        Warned(QStringLiteral("Failed to create wl_display"))) {
        return "no Wayland compositor (" + WhereWaylandLooked() + ")";
    }
    return "the platform \"" + platform.toStdString() + "\" could not start";
}

[[noreturn]] void CannotOpenAWindow(const std::string& reasons) {
    const std::string line = "datum: cannot open a window: " + reasons + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    _exit(1);
}

// Until the window system is reached, Qt's own complaints are replaced by one
// line of ours that names each platform tried and what it looked for; a fatal
// one would otherwise abort with a core dump.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) {
        StartupWarnings().append(text);
        return;
    }
    const QStringList platforms = FailedPlatforms();
    std::string reasons;
    for (qsizetype i = 0; i < platforms.size(); ++i) {
        reasons += (i == 0 ? "" : "; ") + WhatWasMissing(platforms[i].trimmed());
    }
    CannotOpenAWindow(reasons);
}

// A platform may start without a screen (a frame buffer that isn't there);
// the first window would then abort.
void RequireAScreen() {
    if (QGuiApplication::primaryScreen() == nullptr) {
        CannotOpenAWindow("the platform \"" + QGuiApplication::platformName().toStdString() +
                          "\" found no screen");
    }
}

// A desktop bus is found where the bus library looks for one: its address in
// the environment, else the socket "bus" of the user's runtime folder.
bool DesktopBusPresent() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') {
        return false;
    }
    struct stat socket = {};
    const std::string path = std::string(runtime) + "/bus";
    return stat(path.c_str(), &socket) == 0 && S_ISSOCK(socket.st_mode) &&
           socket.st_uid == getuid();
}

// Where there is no desktop bus, the bus library would start one for the
// accessibility bridge's first call ("autolaunch"): a daemon that outlives the
// program and files under the home folder. An address of a kind no bus has
// makes that call fail at once instead: without a bus no screen reader could
// reach the dialog anyway.
void KeepTheBusFromStarting() {
    if (!DesktopBusPresent()) {
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
}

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
        KeepTheBusFromStarting();
        Application = new TApplication(argc, argv);
    }
}

// The program takes no options, and Qt's own (-reverse, -geometry, -style, ...)
// must change nothing either: Qt sees only the program name. The environment
// stays the host's way to choose the platform and the scale.
TApplication::TApplication(int& argc, char** argv)
    : programName_(argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "datum") {
    qtArgv_[0] = programName_.data();
    QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
    qt_ = std::make_unique<QApplication>(qtArgc_, qtArgv_);
    RequireAScreen();
    qInstallMessageHandler(previous);
    SetExceptionHandler([this](std::exception_ptr exception) { HandleException(exception); });
    AssistiveView::InstallFactory();
    BusGuard::Install();
    quitRequest_ = std::make_unique<QObject>();

    QApplication::setApplicationVersion(QStringLiteral(DATUM_VERSION));
    // The Wayland app_id, by which a shell finds the menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("nl.datum.datum"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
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
