// SPDX-License-Identifier: MIT
// The toolkit's floor for the start-up benchmark: one empty Qt Widgets window
// of the dialog's size, shown as soon as the application object exists.
//
// With --label the window also shows one line of text in the dialog's font, so
// that it pays what any window with text pays before it can be laid out: the
// font database and the first text shaping.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setFixedSize(412, 316);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto* label = new QLabel(QStringLiteral("Huidige tijdzone: West-Europa"), &window);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(11);
        label->setFont(font);
        label->adjustSize();
    }
    window.show();
    return QApplication::exec();
}
