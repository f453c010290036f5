#include "controls/application.h"

#include <unistd.h>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>

#include "controls/accessibility.h"
#include "controls/form.h"
#include "controls/look.h"
#include "controls/mouse_capture.h"
#include "runtime/exceptions.h"
#include "runtime/format_settings.h"

TApplication* Application = nullptr;

namespace {

// Until the window system is reached, Qt's own complaints are replaced by one
// line of ours; a fatal one would otherwise abort with a core dump.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) {
        return;
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fputs("datum: cannot open a window: no usable display (DISPLAY is not set)\n", stderr);
    } else {
        std::fprintf(stderr, "datum: cannot open a window: no usable display (DISPLAY=%s)\n",
                     display);
    }
    std::fflush(stderr);
    _exit(1);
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

void HandleCurrentException() {
    Application->HandleException(std::current_exception());
}

void TApplication::Start(int& argc, char** argv) {
    if (Application == nullptr) {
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
    qInstallMessageHandler(previous);
    Accessibility::Install();
    quitRequest_ = std::make_unique<QObject>();

    QApplication::setApplicationVersion(QStringLiteral(DATUM_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(ClassicPalette());
    QApplication::setFont(DialogFont());
    QIcon icon;
    for (const char* path : {":/datum/datum-16.png", ":/datum/datum-32.png"}) {
        icon.addPixmap(QPixmap::fromImage(ReadImage(QString::fromLatin1(path), "PNG")));
    }
    QApplication::setWindowIcon(icon);
    qt_->installEventFilter(new LocaleWatcher(qt_.get()));

    title_ = TitleFromExecutable(QCoreApplication::applicationFilePath().toStdString());
    LoadFormatSettingsFromLocale();
}

TApplication::~TApplication() {
    DestroyForms();
}

void TApplication::Initialize() {}

void TApplication::AdoptForm(TForm* form) {
    if (mainForm_ == nullptr) {
        mainForm_ = form;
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
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title_),
                    QString::fromStdString(ErrorBoxText(message)), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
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
