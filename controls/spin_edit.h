// SPDX-License-Identifier: MIT
#pragma once
// A numeric field with its own pair of step buttons at the right edge.
#include <memory>
#include <string>

#include "controls/base/control.h"
#include "runtime/types.h"

class TSpinButton;

class TSpinEdit : public TWinControl {
public:
    explicit TSpinEdit(TWinControl* parent);
    ~TSpinEdit() override;

    std::string Text() const;
    // A new text raises OnChange, as SetValue and the steps do when they change
    // the text; the text it has raises nothing. The other setters raise no event.
    void SetText(const std::string& text);
    void SetDesignText(const std::string& text) override { SetText(text); }

    // The text as a number, MinValue when it is none.
    Integer Value() const;
    // Limited to MinValue..MaxValue only when the two differ.
    void SetValue(Integer value);
    Integer MinValue() const { return minValue_; }
    Integer MaxValue() const { return maxValue_; }
    // Limits the values assigned and stepped from now on; the text stays as it is.
    void SetLimits(Integer minValue, Integer maxValue);
    // The most characters typing or pasting can leave in the field.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int maxLength) { maxLength_ = maxLength; }
    Integer Increment() const { return increment_; }

    void SetBounds(int left, int top, int width, int height) override;
    void ApplyLook() override;

    TSpinButton* Button() const { return button_.get(); }

    // Raised by every change of the text, inside the change.
    TNotifyEvent OnChange;

    void StepUp();
    void StepDown();
    // Whether a typed character may enter the field.
    bool AcceptsCharacter(const std::string& character) const;

    static constexpr int kButtonWidth = 15;

private:
    std::unique_ptr<TSpinButton> button_;
    Integer minValue_ = 0;
    Integer maxValue_ = 0;
    Integer increment_ = 1;
    int maxLength_ = 0;
};
