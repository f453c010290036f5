// SPDX-License-Identifier: MIT
#include "controls/window/title_bar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>

#include "controls/base/look.h"
#include "controls/window/fixed_size.h"
#include "controls/window/wayland_shell.h"

namespace {

// Draws and runs a title bar inside the window it belongs to, on Wayland only. Attach makes the
// window frameless and creates a Bar as its child. The bar follows the window through an event
// filter, which resizes it with the window and repaints it when the title, icon or activation
// changes. Painting reads all of these afresh from the window, so the bar's own state is just the
// two flags of a press on the close button.
constexpr int kIconSize = 16;
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 14;
constexpr int kMargin = 2;
// The caption's inactive colour: the classic scheme's inactive caption.
const QColor kInactiveCaption(128, 128, 128);

class Bar : public QWidget {
public:
    explicit Bar(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("TitleBar"));
        // Qt clears nothing before paintEvent with this attribute, so the caption fill there has
        // to cover the whole rectangle.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The close button takes no focus, like a title bar's buttons.
        setFocusPolicy(Qt::NoFocus);
        window->installEventFilter(this);
        // The filter sees only later resizes, so the first width is set here.
        setGeometry(0, 0, window->width(), TitleBar::kHeight);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Resize:
                // As wide as the dialog, which a forced larger window centres.
                resize(FixedSize::Plate(parentWidget()).width(), TitleBar::kHeight);
                break;
            case QEvent::WindowTitleChange:
            case QEvent::WindowIconChange:
            case QEvent::ActivationChange:
                update();
                break;
            default:
                break;
        }
        // The filter only watches: false lets the window handle its own events as before.
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const bool active = window()->isActiveWindow();
        painter.fillRect(rect(), active ? ToQColor(clActiveCaption) : kInactiveCaption);
        const QIcon icon = window()->windowIcon();
        const int iconTop = (height() - kIconSize) / 2;
        icon.paint(&painter, kMargin, iconTop, kIconSize, kIconSize);

        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = CloseRect();
        // The button looks sunken only while the press is held and the pointer is over it; sliding
        // off raises it without giving up the press.
        button.state = QStyle::State_Enabled |
                       (pressed_ && underMouse_ ? QStyle::State_Sunken : QStyle::State_Raised);
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &painter, this);
        DrawCross(painter, button.rect.translated(pressed_ && underMouse_ ? 1 : 0,
                                                  pressed_ && underMouse_ ? 1 : 0));

        QFont font = DialogFont();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const int textLeft = kMargin + kIconSize + 3;
        // In a bar 300 wide the close button starts at 282 and the text at 21, which leaves 259
        // for the caption.
        const QRect text(textLeft, 0, CloseRect().left() - kMargin - textLeft, height());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight,
                                                          text.width()));
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        if (CloseRect().contains(event->position().toPoint())) {
            pressed_ = true;
            underMouse_ = true;
            update();
        } else if (QWindow* handle = window()->windowHandle()) {
            // The compositor moves the window; a program cannot place itself there.
            handle->startSystemMove();
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        const bool under = CloseRect().contains(event->position().toPoint());
        // The look changes only as a held press crosses the button's edge, so other moves cost no
        // repaint.
        if (pressed_ && under != underMouse_) {
            underMouse_ = under;
            update();
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !pressed_) {
            return;
        }
        // Cleared before the close, so that a window that refuses to close is left with a raised
        // button.
        pressed_ = false;
        update();
        if (CloseRect().contains(event->position().toPoint())) {
            window()->close();
        }
    }

    // A double click on a title bar maximises elsewhere; a fixed-size dialog ignores it.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

private:
    // Painting and hit tests both take the button from here, so they agree at any width: at 300 it
    // starts at x 282 and y 2.
    QRect CloseRect() const {
        return QRect(width() - kMargin - kButtonWidth, (height() - kButtonHeight) / 2, kButtonWidth,
                     kButtonHeight);
    }

    static void DrawCross(QPainter& painter, const QRect& button) {
        // The classic close glyph: two strokes two pixels wide, 8 by 7.
        const int left = button.left() + 4;
        const int top = button.top() + 3;
        painter.save();
        // Without a pen the rectangles fill exactly 2 by 1 pixels; an outline would make them
        // larger.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // One stroke runs from column 0 to 6 and the other back from 6 to 0; they meet at row 3.
        for (int row = 0; row < 7; ++row) {
            painter.drawRect(left + row, top + row, 2, 1);
            painter.drawRect(left + 6 - row, top + row, 2, 1);
        }
        painter.restore();
    }

    bool pressed_ = false;
    // Has a meaning only while pressed_ is set.
    bool underMouse_ = false;
};

}  // namespace

namespace TitleBar {

// To be called before the window is shown: changing the flags hides a visible window, and a child
// made in a shown window stays hidden.
int Attach(QWidget* window) {
    if (!WaylandShell::Active()) {
        return 0;
    }
    // Frameless alone: Qt puts its frame back for some hints (a help button).
    window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
    new Bar(window);
    // Window managers close on Alt+F4; a compositor that does not gets it here.
    auto* altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), window);
    QObject::connect(altF4, &QShortcut::activated, window, &QWidget::close);
    return kHeight;
}

}  // namespace TitleBar
