// SPDX-License-Identifier: MIT
#pragma once
// The base of every control: a platform-shaped object that owns one Qt widget.
#include <string>
#include <vector>

#include "controls/base/colors.h"
#include "controls/base/object.h"

class QWidget;
class TControl;
class TWinControl;

// A control's font. Every font here has the same face and size; controls differ
// in colour and, for one label, in underlining. Its setters raise no event.
class TFont {
public:
    explicit TFont(TControl& owner) : owner_(owner) {}
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool Underline() const { return underline_; }
    void SetUnderline(bool underline);

private:
    TControl& owner_;
    TColor color_ = clWindowText;
    bool underline_ = false;
};

// Every setter of a control returns at once when nothing would change, and
// raises no event unless its header says so; the ones here raise none.
class TControl : public TObject {
public:
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    ~TControl() override;

    // The widget that shows this control; for the library and for tests.
    QWidget* Widget() const { return widget_; }
    TWinControl* Parent() const { return parent_; }

    std::string Name;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    // Placing a control where it already stands changes nothing, unless it was
    // never placed: Qt would size such a widget to its contents when shown.
    virtual void SetBounds(int left, int top, int width, int height);

    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // False also while a parent is disabled; SetEnabled sets the control's own state.
    bool Enabled() const;
    void SetEnabled(bool enabled);

    // The text the designer gave the control: a caption or an edit text.
    virtual void SetDesignText(const std::string& text);
    // The name assistive technology gives the control.
    void SetAccessibleName(const std::string& name);

    // Called when the font or colour changed, to refresh the widget's look.
    virtual void ApplyLook();

protected:
    TControl(TWinControl* parent, QWidget* widget);
    // The look of a text field (edit, spin edit, combo box): the control's
    // look, with the control's colour filling the field.
    void ApplyFieldLook();
    // Labels and images are drawn on their parent: every windowed sibling lies
    // above them, whenever it was created.
    void StackUnderWindowedSiblings();

private:
    TWinControl* parent_;
    QWidget* widget_;
    TFont font_;
    TColor color_ = clBtnFace;
};

// A control that can hold the keyboard focus and contain other controls.
class TWinControl : public TControl {
public:
    bool Focused() const;
    void SetFocus();
    bool CanFocus() const;

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    // A new control takes no focus; without a tab stop it takes it by a click.
    bool TabStop() const { return tabStop_; }
    virtual void SetTabStop(bool tabStop);

    // Children are placed in this widget's coordinates.
    virtual QWidget* ClientWidget() const;
    const std::vector<TControl*>& Controls() const { return controls_; }

    // The focusable controls below this one, in tab order.
    void CollectTabOrder(std::vector<TWinControl*>& out);

    // The widget that takes the focus for this control.
    virtual QWidget* FocusWidget() const;

protected:
    TWinControl(TWinControl* parent, QWidget* widget);

private:
    friend class TControl;
    std::vector<TControl*> controls_;
    int tabOrder_ = 0;
    bool tabStop_ = false;
};
