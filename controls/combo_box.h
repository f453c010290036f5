// SPDX-License-Identifier: MIT
#pragma once
// An editable combo box with a drop-down list and auto-completion of typed
// prefixes from its items.
#include <functional>
#include <string>
#include <vector>

#include "controls/base/control.h"

class TComboBox : public TWinControl {
public:
    explicit TComboBox(TWinControl* parent);

    const std::vector<std::string>& Items() const { return items_; }
    // New items clear the list selection and keep the text; the items it
    // already has change nothing. Assigning raises no event.
    void SetItems(const std::vector<std::string>& items);

    // The selection in the list, -1 for none. Assigning raises no event.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);

    std::string Text() const;
    // Assigning raises no event: OnChange reports only the user's edits and choices.
    void SetText(const std::string& text);
    void SetDesignText(const std::string& text) override { SetText(text); }
    void ApplyLook() override;

    // Raised after a list choice, after every edit and after a completion that
    // changed the list selection.
    TNotifyEvent OnChange;

    // What the box does with the user's input; called by its widget.
    void ChooseItem(int index);
    // Moves the list selection by step, held inside the list, as the arrow keys do.
    void StepItem(int step);
    // Returns true when the character was taken by auto-completion.
    bool CompleteTyped(const std::string& character);
    // Deletes as the key does, clears the list selection and always reports a change.
    void Backspace(const std::function<void()>& deleteKey);
    void Edited();

private:
    void ShowText(const std::string& text);
    void SelectInList(int index);

    std::vector<std::string> items_;
    int itemIndex_ = -1;
};
