// SPDX-License-Identifier: MIT
#pragma once
// Two stacked arrow buttons. A click is raised on release over the half that
// was pressed, and repeated while it is held. It never takes the focus. Its
// setters raise no event.
#include <memory>

#include "controls/base/control.h"
#include "controls/base/design_row.h"

class RepeatTimer;

class TSpinButton : public TWinControl {
public:
    enum class Half { None, Up, Down };

    explicit TSpinButton(TWinControl* parent);
    ~TSpinButton() override;

    void SetBounds(int left, int top, int width, int height) override;
    // A spin button without a tab stop never takes the focus, not even by a click.
    void SetTabStop(bool tabStop) override;
    // The control a press focuses, when it can take the focus and has not got it.
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* control) { focusControl_ = control; }

    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;

    // The half a point of the control lies on; the shared row belongs to the lower.
    Half HalfAt(int x, int y) const;
    // Where a half lies in the control; the halves share one row of pixels.
    Bounds HalfBounds(Half half) const;
    Half PressedHalf() const { return pressed_; }
    bool DrawnDown(Half half) const { return pressed_ == half && over_; }

    // Mouse input, as the widget reports it.
    void Press(int x, int y);
    void Move(int x, int y);
    void Release(int x, int y);
    // Ends a press without a click, as when the capture is taken away.
    void CancelPress();

    static constexpr int kMinWidth = 15;

private:
    void Click(Half half);
    void RepeatTick();

    std::unique_ptr<RepeatTimer> repeat_;
    TWinControl* focusControl_ = nullptr;
    Half pressed_ = Half::None;
    bool over_ = false;
};
