// SPDX-License-Identifier: MIT
#include "controls/error_box.h"

#include <QAccessibleWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QWindow>
#include <algorithm>

#include "controls/access/assistive_view.h"
#include "controls/access/interface_factory.h"
#include "controls/base/text_fit.h"
#include "controls/window/fixed_size.h"
#include "controls/window/title_bar.h"
#include "controls/window/wayland_shell.h"
#include "controls/window/window_title.h"

namespace {

// The most characters shown without a place to break the line.
constexpr int kLongestUnbroken = 40;

constexpr QChar kEllipsis = QChar(0x2026);
constexpr QChar kZeroWidthSpace = QChar(0x200B);
constexpr QChar kFirstStrongIsolate = QChar(0x2068);
constexpr QChar kPopDirectionalIsolate = QChar(0x2069);

// The first count characters as the reader sees them, with an ellipsis when
// more follow; a character is never split from its marks.
QString Shortened(const QString& text, int count) {
    const QString head = TextFit::FirstGraphemes(text, count);
    return head.size() < text.size() ? head + kEllipsis : text;
}

// The box wraps its text at word boundaries only; a longer run of characters
// without one, such as a pasted number, gets invisible places to break.
QString Breakable(const QString& text) {
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    QString result;
    qsizetype start = 0;
    int run = 0;
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
        result += QStringView(text).mid(start, end - start);
        lines.setPosition(end);
        run = lines.isAtBoundary() ? 0 : run + 1;
        if (run >= kLongestUnbroken) {
            result += kZeroWidthSpace;
            run = 0;
        }
        start = end;
    }
    return result;
}

bool ChangesDirection(QChar::Direction direction) {
    switch (direction) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirB:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            return false;
    }
}

// Typed text, shown inside an isolate: line breaks would end the isolate with
// the paragraph, and an unmatched closing isolate would end ours early; an
// isolate it opens is closed before ours.
QString Isolated(const QString& typed) {
    QString inside;
    int open = 0;
    for (const char32_t c : typed.toUcs4()) {
        const QChar::Direction direction = QChar::direction(c);
        if (direction == QChar::DirB) {
            inside += u' ';
            continue;
        }
        if (direction == QChar::DirPDI) {
            if (open == 0) {
                continue;
            }
            --open;
        } else if (direction == QChar::DirLRI || direction == QChar::DirRLI ||
                   direction == QChar::DirFSI) {
            ++open;
        }
        inside += QString::fromUcs4(&c, 1);
    }
    inside += QString(open, kPopDirectionalIsolate);
    return kFirstStrongIsolate + inside + kPopDirectionalIsolate;
}

bool NeedsIsolating(const QString& typed) {
    const QList<uint> characters = typed.toUcs4();
    return std::any_of(characters.begin(), characters.end(),
                       [](uint c) { return ChangesDirection(QChar::direction(c)); });
}

// The most characters of a part that could fit the screen: one a pixel wide
// on each of the box's lines. More is never laid out.
int MostThatCouldFit(const QWidget& box) {
    const QRect screen = box.screen()->availableGeometry();
    const int lines = std::max(1, screen.height() / std::max(1, box.fontMetrics().lineSpacing()));
    return static_cast<int>(std::min<qint64>(qint64{screen.width()} * lines, 1 << 24));
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// Qt 6.8: QWidget::setWindowTitle, called by QMessageBox's constructor, makes
// the window's accessible interface at once, while the box is only a
// QMessageBox: Qt's own, which reads the message for an empty caption and has
// no description. It is forgotten, with the one inside its view, so the next
// question makes ours; pinned by LongMessage.ShowsATextThatFitsWhole.
void DropEarlyInterface(QWidget* box) {
    QAccessibleInterface* early = QAccessible::queryAccessibleInterface(box);
    if (early == nullptr) {
        return;
    }
    QAccessibleInterface* inner = AssistiveView::Unwrap(early);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(early));
    if (inner != early) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(inner));
    }
}
#else
void DropEarlyInterface(QWidget*) {}
#endif

// A compositor that stacks and focuses the windows itself (sway, KWin) brings
// a window that the box holds in front of the box at a click on it, and its
// keys then go to a window that takes none. The box takes the focus back, and
// comes to the front with it, as where the window manager keeps it over the
// window it holds: it asks for the focus (KWin gives it), and is shown anew
// (sway gives a new window the focus, and none to a window that asks).
void TakeTheFocusBack(QWindow* modal) {
    if (QGuiApplication::focusWindow() == modal) {
        return;
    }
    modal->raise();
    modal->requestActivate();
    WaylandShell::Remap(modal);
}

void KeepInFront(QWidget* box) {
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, box, [](QWindow* focused) {
        QWindow* modal = QGuiApplication::modalWindow();
        if (focused == nullptr || modal == nullptr || focused == modal ||
            focused->transientParent() == modal) {
            return;
        }
        const auto back = [modal] { TakeTheFocusBack(modal); };
        QMetaObject::invokeMethod(modal, back, Qt::QueuedConnection);
    });
}

class ErrorMessageBox : public QMessageBox {
public:
    ErrorMessageBox(const QString& caption, const QString& text, QWidget* owner)
        : QMessageBox(QMessageBox::Critical, caption, QString(), QMessageBox::Ok, owner),
          text_(text),
          most_(MostThatCouldFit(*this)) {
        setTextFormat(Qt::PlainText);
        setText(ErrorBox::Shown(text_, most_));
        setContentsMargins(0, TitleBar::Attach(this), 0, 0);
        // The size the box takes for its text when it is shown.
        FixedSize::Keep(this);
        // A compositor may need more than a parent to put the box over its dialog.
        WaylandShell::DeclareModal(this);
        KeepInFront(this);
        WindowTitle::KeepEmpty(this);
        // A reader gets the box's own interface, not one made while it was
        // being built.
        DropEarlyInterface(this);
        // A reader gets the whole message, not what the label shows of it.
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            label->setAccessibleName(text_);
        }
    }

    const QString& WholeText() const { return text_; }

protected:
    // The box takes its size for its text as it is shown; where that does not
    // fit the screen, the parts are shortened to the most characters that do.
    void showEvent(QShowEvent* event) override {
        // The box may open on another screen than the one it was made on.
        const int most = MostThatCouldFit(*this);
        if (most != most_) {
            most_ = most;
            setText(ErrorBox::Shown(text_, most_));
        }
        QMessageBox::showEvent(event);
        if (Fits()) {
            return;
        }
        int fitting = 0;
        int tooMany = most_;
        while (tooMany - fitting > 1) {
            const int count = fitting + (tooMany - fitting) / 2;
            setText(ErrorBox::Shown(text_, count));
            (Fits() ? fitting : tooMany) = count;
        }
        setText(ErrorBox::Shown(text_, fitting));
    }

    // As the message box copies itself, but with the whole text.
    void keyPressEvent(QKeyEvent* event) override {
        if (!event->matches(QKeySequence::Copy)) {
            QMessageBox::keyPressEvent(event);
            return;
        }
        const QString line = QStringLiteral("---------------------------\n");
        QString copy = line + windowTitle() + u'\n' + line + text_ + u'\n' + line;
        for (const QAbstractButton* button : buttons()) {
            copy += button->text() + QStringLiteral("   ");
        }
        copy += u'\n' + line;
        QGuiApplication::clipboard()->setText(copy);
    }

private:
    // The window manager's frame is not known before the box is mapped: room
    // for a title bar and borders is kept.
    bool Fits() const {
        const QSize room = screen()->availableGeometry().size();
        const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
        const int bar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        return width() + 2 * border <= room.width() && height() + bar + 2 * border <= room.height();
    }

    QString text_;
    int most_;
};

// The box reads as its caption, even an empty one (Qt's would read the
// message then), and describes itself by the whole message.
class ErrorBoxInterface : public QAccessibleWidget {
public:
    explicit ErrorBoxInterface(ErrorMessageBox* box)
        : QAccessibleWidget(box, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text t) const override {
        const auto* box = static_cast<const ErrorMessageBox*>(widget());
        switch (t) {
            case QAccessible::Name:
                return box->windowTitle();
            case QAccessible::Description:
            case QAccessible::Value:
                return box->WholeText();
            default:
                return QAccessibleWidget::text(t);
        }
    }
};

}  // namespace

namespace ErrorBox {

QString Shown(const QString& text, int count) {
    const qsizetype open = text.indexOf(u'\'');
    const qsizetype close = text.lastIndexOf(u'\'');
    if (open < 0 || close <= open) {
        return Breakable(Shortened(text, count));
    }
    const QString typed = Breakable(Shortened(text.mid(open + 1, close - open - 1), count));
    return Breakable(Shortened(text.left(open + 1), count)) +
           (NeedsIsolating(typed) ? Isolated(typed) : typed) +
           Breakable(Shortened(text.mid(close), count));
}

void Show(const std::string& caption, const std::string& text, QWidget* owner) {
    Accessibility::InstallInterface<ErrorMessageBox, ErrorBoxInterface>();
    ErrorMessageBox box(QString::fromStdString(caption), QString::fromStdString(text), owner);
    box.exec();
}

}  // namespace ErrorBox
