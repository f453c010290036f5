// SPDX-License-Identifier: MIT
#include "controls/window/platform_start.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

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

QtMessageHandler previousHandler = nullptr;

}  // namespace

void PlatformStart::WatchQtsWarnings() {
    previousHandler = qInstallMessageHandler(StartupMessageHandler);
}

void PlatformStart::StopWatching() {
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

// A platform may start without a screen (a frame buffer that isn't there);
// the first window would then abort.
void PlatformStart::RequireAScreen() {
    if (QGuiApplication::primaryScreen() == nullptr) {
        CannotOpenAWindow("the platform \"" + QGuiApplication::platformName().toStdString() +
                          "\" found no screen");
    }
}

// Where there is no desktop bus, the bus library would start one for the
// accessibility bridge's first call ("autolaunch"): a daemon that outlives the
// program and files under the home folder. An address of a kind no bus has
// makes that call fail at once instead: without a bus no screen reader could
// reach the dialog anyway.
void PlatformStart::KeepTheBusFromStarting() {
    if (!DesktopBusPresent()) {
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
}
