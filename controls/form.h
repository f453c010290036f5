// SPDX-License-Identifier: MIT
#pragma once
// A top-level dialog window with a fixed frame, built once from its layout.
// Its setters raise no event.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "controls/base/control.h"
#include "controls/base/design_row.h"

class QWidget;

class TForm : public TWinControl {
public:
    TForm();
    ~TForm() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    // The band between the window frame and the client area.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    void SetClientSize(int width, int height);
    // Where the window opens on the screen, frame included. Until this is
    // called the window manager places the window, even at the same place.
    void SetDesignedPosition(int left, int top);

    QWidget* ClientWidget() const override { return client_; }

    // Raised once, when the keyboard focus first enters the form.
    TNotifyEvent OnActivate;

    void Show();
    // Asks the form to close: runs the close action when there is one, and
    // otherwise hides the form.
    void Close();
    // Replaces the action whatever it was: a function cannot be compared.
    void SetCloseAction(std::function<void()> action) { closeAction_ = std::move(action); }

    // The focusable controls in the order Tab visits them.
    std::vector<TWinControl*> TabOrderList();
    // Hands the tab order to the window after the layout is built.
    void ApplyTabOrder();

    // Called by the window when it receives the focus.
    void FocusEntered();

protected:
    // Creates a control from its row of the layout; the form keeps it alive.
    template <class Control, class Parent>
    Control* Place(Control*& field, Parent* parent, const char* name, Bounds bounds,
                   const Design& design) {
        Make(field, parent);
        field->Name = name;
        if (design.font) {
            field->Font().SetColor(*design.font);
        }
        if (design.color) {
            field->SetColor(*design.color);
        }
        if constexpr (std::is_base_of_v<TWinControl, Control>) {
            if (design.tabOrder) {
                field->SetTabOrder(*design.tabOrder);
            }
            if (design.tabStop) {
                field->SetTabStop(*design.tabStop);
            }
        }
        if (bounds.width > 0 || bounds.height > 0) {
            field->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
        }
        if (!design.text.empty()) {
            field->SetDesignText(design.text);
        }
        return field;
    }

    // Keeps a control alive as long as the form.
    template <class Control, class... Args>
    Control* Make(Control*& field, Args&&... args) {
        auto owned = std::make_unique<Control>(std::forward<Args>(args)...);
        field = owned.get();
        components_.push_back(std::move(owned));
        return field;
    }

private:
    void UpdateGeometry();

    QWidget* client_;
    std::function<void()> closeAction_;
    std::vector<std::unique_ptr<TControl>> components_;
    int borderWidth_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
};
