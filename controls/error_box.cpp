// SPDX-License-Identifier: MIT
#include "controls/error_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <algorithm>

#include "controls/fixed_size.h"
#include "controls/text_fit.h"
#include "controls/title_bar.h"
#include "controls/wayland_shell.h"

namespace {

// Enough of a typed value to recognise it, a few lines of the box.
constexpr int kQuotedShown = 200;
// A screenful of the box's lines.
constexpr int kTextShown = 1000;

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

class ErrorMessageBox : public QMessageBox {
public:
    ErrorMessageBox(const QString& caption, const QString& text, QWidget* owner)
        : QMessageBox(QMessageBox::Critical, caption, ErrorBox::Shown(text), QMessageBox::Ok,
                      owner),
          text_(text) {
        setTextFormat(Qt::PlainText);
        setContentsMargins(0, TitleBar::Attach(this), 0, 0);
        // The size the box takes for its text when it is shown.
        FixedSize::Keep(this);
        // A compositor may need more than a parent to put the box over its dialog.
        WaylandShell::DeclareModal(this);
    }

protected:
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
    QString text_;
};

}  // namespace

namespace ErrorBox {

QString Shown(const QString& text) {
    const qsizetype open = text.indexOf(u'\'');
    const qsizetype close = text.lastIndexOf(u'\'');
    if (open < 0 || close <= open) {
        return Breakable(Shortened(text, kTextShown));
    }
    const QString typed = Breakable(Shortened(text.mid(open + 1, close - open - 1), kQuotedShown));
    return Breakable(Shortened(text.left(open + 1), kTextShown)) +
           (NeedsIsolating(typed) ? Isolated(typed) : typed) +
           Breakable(Shortened(text.mid(close), kTextShown));
}

void Show(const std::string& caption, const std::string& text, QWidget* owner) {
    ErrorMessageBox box(QString::fromStdString(caption), QString::fromStdString(text), owner);
    box.exec();
}

}  // namespace ErrorBox
