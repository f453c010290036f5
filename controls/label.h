// SPDX-License-Identifier: MIT
#pragma once
// Static text that sizes itself to its caption and paints its own background.
// It raises no event.
#include <string>
#include <vector>

#include "controls/base/control.h"

class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    void SetDesignText(const std::string& text) override { SetCaption(text); }
    // The control this label names, for a screen reader: it reads the label
    // as the control's name.
    void SetFocusControl(TWinControl* control);
    // A sentence split over several labels reads whole: this label is read as
    // the continuation of `previous`, whose first label reads the whole chain,
    // in this order; this one reads as part of it, with no name of its own.
    void ReadAfter(TLabel* previous);
    // The control that carries the whole chain as its description. A change
    // of the chain is also announced as a notice, a part of this label. Qt 6.4:
    // a changed description is sent without its text, which readers cannot
    // speak; pinned by accessibility.orca ("melding ...").
    void SetDescribes(TControl* control);
    bool Announces() const { return describes_ != nullptr; }
    // The texts of the chain this label leads, joined; its caption otherwise.
    std::string ReadText() const;
    const TLabel* Lead() const { return lead_ != nullptr ? lead_ : this; }
    void SetBounds(int left, int top, int width, int height) override;
    void ApplyLook() override;

private:
    void AdjustSize();
    void ChainChanged();
    std::string caption_;
    bool greyed_ = false;
    TLabel* lead_ = nullptr;
    std::vector<TLabel*> followers_;
    TControl* describes_ = nullptr;
    bool noticePending_ = false;
};
