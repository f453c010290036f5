// SPDX-License-Identifier: MIT
#pragma once
// A single-line text field. OnKeyDown runs before the field's own handling of
// the key; a key set to 0, or a handler that fails, skips that handling.
#include <string>

#include "controls/base/control.h"

class TEdit : public TWinControl {
public:
    explicit TEdit(TWinControl* parent);

    std::string Text() const;
    // A new text raises OnChange; the text it has raises nothing. The other
    // setters raise no event.
    void SetText(const std::string& text);
    void SetDesignText(const std::string& text) override { SetText(text); }
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // Takes the frame away or gives it back; either way the text then starts
    // at the field's top-left corner.
    void SetFrameless(bool frameless);
    // What a screen reader takes the field for: a field of text; a spin button
    // whose value is the field's number, stepped by the arrow keys; or a piece
    // of text read with its neighbours, not a field of its own.
    enum class ReadAs { Field, SpinButton, Text };
    void SetReadAs(ReadAs how);
    void ApplyLook() override;

    TKeyEvent OnKeyDown;
    // Raised by every change of the text, inside the change.
    TNotifyEvent OnChange;
};
