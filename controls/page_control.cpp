#include "controls/page_control.h"

#include <QPainter>
#include <QTabBar>
#include <QWidget>
#include <qdrawutil.h>

namespace {

constexpr int kTabRowHeight = 20;

class PageControlWidget : public QWidget {
public:
    explicit PageControlWidget(QWidget* parent) : QWidget(parent), tabs(new QTabBar(this)) {
        tabs->setDrawBase(false);
        tabs->setExpanding(false);
        tabs->setUsesScrollButtons(false);
    }
    QTabBar* tabs;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        qDrawWinPanel(&painter, 0, kTabRowHeight, width(), height() - kTabRowHeight, palette(),
                      false);
    }
};

PageControlWidget* Of(const TPageControl& control) {
    return static_cast<PageControlWidget*>(control.Widget());
}

}  // namespace

TTabSheet::TTabSheet(TPageControl* pageControl)
    : TWinControl(pageControl, new QWidget(pageControl->ClientWidget())),
      pageControl_(*pageControl),
      index_(pageControl->AddPage(this)) {
    Widget()->setAutoFillBackground(true);
    SetTabOrder(index_);
    ApplyLook();
}

void TTabSheet::SetDesignText(const std::string& text) {
    caption_ = text;
    pageControl_.SetPageCaption(index_, text);
}

TPageControl::TPageControl(TWinControl* parent)
    : TWinControl(parent, new PageControlWidget(parent->ClientWidget())) {
    QObject::connect(Of(*this)->tabs, &QTabBar::currentChanged, Widget(),
                     [this](int index) { ShowPage(index); });
    SetTabStop(true);
    ApplyLook();
}

QWidget* TPageControl::FocusWidget() const { return Of(*this)->tabs; }

int TPageControl::AddPage(TTabSheet* page) {
    pages_.push_back(page);
    const int index = Of(*this)->tabs->addTab(QString());
    page->Widget()->setGeometry(kSheetLeft, kSheetTop, Width() - 2 * kSheetLeft,
                                Height() - kSheetTop - kSheetLeft);
    page->Widget()->setVisible(index == Of(*this)->tabs->currentIndex());
    return index;
}

void TPageControl::SetPageCaption(int index, const std::string& caption) {
    Of(*this)->tabs->setTabText(index, QString::fromStdString(caption));
    Of(*this)->tabs->adjustSize();
}

void TPageControl::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    Of(*this)->tabs->setGeometry(2, 0, width - 4, kTabRowHeight + 2);
    for (TTabSheet* page : pages_) {
        page->Widget()->setGeometry(kSheetLeft, kSheetTop, width - 2 * kSheetLeft,
                                    height - kSheetTop - kSheetLeft);
    }
}

TTabSheet* TPageControl::ActivePage() const {
    const int index = Of(*this)->tabs->currentIndex();
    return index < 0 ? nullptr : pages_[static_cast<size_t>(index)];
}

void TPageControl::SetActivePage(TTabSheet* page) { Of(*this)->tabs->setCurrentIndex(page->PageIndex()); }

void TPageControl::ShowPage(int index) {
    for (size_t i = 0; i < pages_.size(); ++i) {
        pages_[i]->Widget()->setVisible(static_cast<int>(i) == index);
    }
}
