// SPDX-License-Identifier: MIT
#pragma once
// Tab pages with one row of text tabs along the top; each page fills the
// display area below the tabs. Neither raises an event.
#include <string>
#include <vector>

#include "controls/base/control.h"

class TPageControl;

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TPageControl* pageControl);
    std::string Caption() const { return caption_; }
    void SetDesignText(const std::string& text) override;
    int PageIndex() const { return index_; }

private:
    TPageControl& pageControl_;
    std::string caption_;
    int index_;
};

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TWinControl* parent);

    TTabSheet* ActivePage() const;
    // Turning to no page, or to another control's, changes nothing.
    void SetActivePage(TTabSheet* page);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const { return pages_.at(static_cast<size_t>(index)); }

    // Turns to the next or the previous page, round the end, as Ctrl+Tab and
    // Ctrl+Page Down or Ctrl+Shift+Tab and Ctrl+Page Up do anywhere in the window.
    void SelectNextPage(bool forward);

    void SetBounds(int left, int top, int width, int height) override;
    QWidget* FocusWidget() const override;

    // Where the pages sit inside the control.
    static constexpr int kSheetLeft = 4;
    static constexpr int kSheetTop = 24;

private:
    friend class TTabSheet;
    int AddPage(TTabSheet* page);
    void SetPageCaption(int index, const std::string& caption);
    void ShowPage(int index);

    std::vector<TTabSheet*> pages_;
};
