// SPDX-License-Identifier: MIT
#include "controls/page_control.h"
#include "controls/access/accessible.h"
#include "controls/access/assistive_view.h"
#include "controls/access/interface_factory.h"
#include "controls/base/frame_style.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace {

// The page frame starts below the tab row. A tab stands on the frame; the
// selected one is two pixels larger every way but down, where it covers the
// frame's top edge so that it joins its page.
constexpr int kTabRowHeight = 20;
// Two pixels more than the row, so that the bar overlaps the frame. The bar is a child widget
// drawn over its parent, and it can cover the frame's edge only where the two overlap.
constexpr int kTabHeight = kTabRowHeight + 2;
constexpr int kTabPadding = 6;
// The first tab starts this far in, leaving room for the selected one to grow.
constexpr int kTabLead = 2;
constexpr int kSelectedGrowth = 2;

class TabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override {
        // The lead is part of the first tab's cell and Face takes it off again, so the gap answers
        // clicks but stays unpainted. Text 30 pixels wide makes a first tab of 2 + 30 + 12 = 44
        // and 42 for a later one.
        const int lead = index == 0 ? kTabLead : 0;
        return {lead + fontMetrics().horizontalAdvance(tabText(index)) + 2 * kTabPadding,
                kTabHeight};
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int i = 0; i < count(); ++i) {
            if (i != currentIndex()) {
                PaintTab(painter, i, false);
            }
        }
        // Painted last because it reaches two pixels into its neighbours and must cover their
        // edges. With no tabs the index is -1 and nothing is drawn.
        if (currentIndex() >= 0) {
            PaintTab(painter, currentIndex(), true);
        }
    }

private:
    // A cell is 22 pixels high. The selected tab uses all of it and widens by 2 on each side;
    // another tab loses 2 at the top and 2 at the bottom, so it fills rows 2 to 19 and ends just
    // above the frame at 20.
    QRect Face(int index, bool selected) const {
        QRect face = tabRect(index);
        if (index == 0) {
            face.setLeft(face.left() + kTabLead);
        }
        if (selected) {
            return face.adjusted(-kSelectedGrowth, 0, kSelectedGrowth, 0);
        }
        return face.adjusted(0, kSelectedGrowth, 0, -kSelectedGrowth);
    }

    void PaintTab(QPainter& painter, int index, bool selected) {
        const QRect face = Face(index, selected);
        const QPalette& colors = palette();
        // The fill leaves one column free on the left for the light line and two on the right for
        // the dark and shadow lines. It runs to the very bottom, where no line is drawn, so the
        // selected tab wipes out the frame's edge beneath it.
        painter.fillRect(face.adjusted(1, 1, -2, 0), colors.button());
        painter.setPen(colors.color(QPalette::Light));
        painter.drawLine(face.left(), face.top() + 2, face.left(), face.bottom());
        // The side lines start two pixels down and the top line two pixels in; this point and the
        // one at the right bridge the gap, which makes the corners look rounded.
        painter.drawPoint(face.left() + 1, face.top() + 1);
        painter.drawLine(face.left() + 2, face.top(), face.right() - 2, face.top());
        painter.setPen(colors.color(QPalette::Dark));
        painter.drawLine(face.right() - 1, face.top() + 2, face.right() - 1, face.bottom());
        painter.setPen(colors.color(QPalette::Shadow));
        painter.drawPoint(face.right() - 1, face.top() + 1);
        painter.drawLine(face.right(), face.top() + 2, face.right(), face.bottom());

        // The label keeps its place; the selected tab only grows around it.
        const QRect label(Face(index, false).left() + kTabPadding, kSelectedGrowth + 2,
                          fontMetrics().horizontalAdvance(tabText(index)), fontMetrics().height());
        painter.setPen(colors.color(QPalette::WindowText));
        painter.drawText(label, Qt::AlignLeft | Qt::AlignTop, tabText(index));
        if (selected && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = label.adjusted(-2, -1, 2, 1);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
};

class PageControlWidget : public QWidget {
public:
    explicit PageControlWidget(QWidget* parent) : QWidget(parent), tabs(new TabBar(this)) {
        // The bar's own base line would run across the frame painted by this widget. The two
        // settings after it keep the tabs at their hinted widths and the row free of arrow
        // buttons.
        tabs->setDrawBase(false);
        tabs->setExpanding(false);
        tabs->setUsesScrollButtons(false);
    }
    QTabBar* tabs;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        FrameStyle::WinPanel(painter, QRect(0, kTabRowHeight, width(), height() - kTabRowHeight),
                             palette(), false);
    }
};

// A tab page goes by the text of its tab.
class TabSheetWidget : public QWidget {
public:
    TabSheetWidget(const TTabSheet& owner, QWidget* parent) : QWidget(parent), owner(owner) {}
    const TTabSheet& owner;
};

class TabSheetAccessible : public QAccessibleWidget {
public:
    explicit TabSheetAccessible(TabSheetWidget* sheet)
        : QAccessibleWidget(sheet, QAccessible::Pane), sheet_(sheet->owner) {}

    QString text(QAccessible::Text t) const override {
        // A name set on the widget itself wins over the tab's text.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return QString::fromStdString(sheet_.Caption());
        }
        return QAccessibleWidget::text(t);
    }

private:
    const TTabSheet& sheet_;
};

PageControlWidget* Of(const TPageControl& control) {
    // The cast needs no check, since the TPageControl constructor creates its widget as this
    // class.
    return static_cast<PageControlWidget*>(control.Widget());
}

// The page in front as a notification, shown to assistive technology when the
// page turns by a key while the focus stays outside the tabs (on "OK", say):
// with no focus moving, a reader would otherwise say nothing of the turn.
class PageNoticeAccessible : public Accessibility::NoticePart {
public:
    explicit PageNoticeAccessible(PageControlWidget* control) : NoticePart(control) {}
    QString text(QAccessible::Text t) const override {
        // Read from the bar at each query, so the notice tells the page in front at that moment.
        // With no tab the index is -1 and the text is empty.
        return t == QAccessible::Name ? Tabs()->tabText(Tabs()->currentIndex()) : QString();
    }
    QRect rect() const override { return ToScreen(Tabs()->tabRect(Tabs()->currentIndex())); }

private:
    QTabBar* Tabs() const { return static_cast<PageControlWidget*>(Widget())->tabs; }
};

// Qt's own reading of the control (tabs, then pages), with the notice last.
class PageControlAccessible : public QAccessibleWidget {
public:
    explicit PageControlAccessible(PageControlWidget* control) : QAccessibleWidget(control) {}

    // The notice takes the index just past Qt's own children: with 3 of those it is child 3 and
    // the count is 4. Pages can still be added, so child, indexOfChild and Notice ask for the base
    // count each time and do not store it.
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        const int own = QAccessibleWidget::childCount();
        if (index != own) {
            return QAccessibleWidget::child(index);
        }
        auto* control = static_cast<PageControlWidget*>(widget());
        return notice_.At(0, [control] { return new PageNoticeAccessible(control); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return notice_.IndexOf(child) == 0 ? QAccessibleWidget::childCount()
                                           : QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* Notice() const { return child(QAccessibleWidget::childCount()); }

private:
    Accessibility::Parts<1> notice_;
};

}  // namespace

TTabSheet::TTabSheet(TPageControl* pageControl)
    : TWinControl(pageControl, new TabSheetWidget(*this, pageControl->ClientWidget())),
      pageControl_(*pageControl),
      index_(pageControl->AddPage(this)) {
    Accessibility::InstallInterface<TabSheetWidget, TabSheetAccessible>();
    Widget()->setAutoFillBackground(true);
    SetTabOrder(index_);
    ApplyLook();
}

void TTabSheet::SetDesignText(const std::string& text) {
    if (caption_ == text) {
        return;
    }
    caption_ = text;
    pageControl_.SetPageCaption(index_, text);
}

TPageControl::TPageControl(TWinControl* parent)
    : TWinControl(parent, new PageControlWidget(parent->ClientWidget())) {
    QObject::connect(Of(*this)->tabs, &QTabBar::currentChanged, Widget(),
                     [this](int index) { ShowPage(index); });
    const std::pair<QKeySequence, bool> pageKeys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), true},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), true},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), false},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), false},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), false},
    };
    for (const auto& pageKey : pageKeys) {
        auto* shortcut = new QShortcut(pageKey.first, Widget());
        shortcut->setContext(Qt::WindowShortcut);
        const bool forward = pageKey.second;
        QObject::connect(shortcut, &QShortcut::activated, Widget(),
                         [this, forward] { SelectNextPage(forward); });
    }
    Accessibility::InstallInterface<PageControlWidget, PageControlAccessible>();
    SetTabStop(true);
    ApplyLook();
}

// Names the tab bar, because the outer widget itself just paints the frame and holds the
// shortcuts.
QWidget* TPageControl::FocusWidget() const {
    return Of(*this)->tabs;
}

int TPageControl::AddPage(TTabSheet* page) {
    // The page is stored before its tab is added: the first tab becomes current at once, and that
    // signal runs ShowPage, which walks pages_.
    pages_.push_back(page);
    const int index = Of(*this)->tabs->addTab(QString());
    // SetBounds uses the same layout for the pages it finds; a page added after it gets its place
    // here. The two must stay alike, with kSheetLeft as the margin at the left, right and bottom.
    page->Widget()->setGeometry(kSheetLeft, kSheetTop, Width() - 2 * kSheetLeft,
                                Height() - kSheetTop - kSheetLeft);
    // The first page is current and shows; later ones start hidden until their tab is chosen.
    page->Widget()->setVisible(index == Of(*this)->tabs->currentIndex());
    return index;
}

void TPageControl::SetPageCaption(int index, const std::string& caption) {
    Of(*this)->tabs->setTabText(index, QString::fromStdString(caption));
}

void TPageControl::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    Of(*this)->tabs->setGeometry(0, 0, width, kTabHeight);
    for (TTabSheet* page : pages_) {
        page->Widget()->setGeometry(kSheetLeft, kSheetTop, width - 2 * kSheetLeft,
                                    height - kSheetTop - kSheetLeft);
    }
}

TTabSheet* TPageControl::ActivePage() const {
    const int index = Of(*this)->tabs->currentIndex();
    // Tab i belongs to pages_[i], since AddPage appends to both and the bar is not made movable.
    // Before the first page the index is -1 and the result is null.
    return index < 0 ? nullptr : pages_[static_cast<size_t>(index)];
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // A page of another control, or none, is no page to turn to.
    if (page == nullptr || page == ActivePage() ||
        std::find(pages_.begin(), pages_.end(), page) == pages_.end()) {
        return;
    }
    Of(*this)->tabs->setCurrentIndex(page->PageIndex());
}

void TPageControl::SelectNextPage(bool forward) {
    QTabBar* tabs = Of(*this)->tabs;
    const int count = tabs->count();
    if (count == 0) {
        return;
    }
    const int current = std::max(tabs->currentIndex(), 0);
    // The focus in the page that goes away moves to the tabs, which then show
    // the page now in front; focus anywhere else stays where it is.
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && pages_[static_cast<size_t>(current)]->Widget()->isAncestorOf(focus)) {
        tabs->setFocus(Qt::TabFocusReason);
    }
    tabs->setCurrentIndex((current + (forward ? 1 : count - 1)) % count);
    // Focus on the tabs reads the new tab; elsewhere the notice tells it.
    if (!tabs->hasFocus() && QAccessible::isActive()) {
        auto* own = dynamic_cast<PageControlAccessible*>(
            AssistiveView::Unwrap(QAccessible::queryAccessibleInterface(Widget())));
        if (own != nullptr) {
            // The notice now reads another page: a reader that keeps names
            // (Orca 48) would otherwise tell the page it read the last time.
            Accessibility::Announce(QAccessibleEvent(own->Notice(), QAccessible::NameChanged));
            Accessibility::Announce(QAccessibleEvent(own->Notice(), QAccessible::ObjectShow));
        }
    }
}

void TPageControl::ShowPage(int index) {
    // An index of -1, sent when no tab is current, matches no page and hides them all.
    for (size_t i = 0; i < pages_.size(); ++i) {
        pages_[i]->Widget()->setVisible(static_cast<int>(i) == index);
    }
}
