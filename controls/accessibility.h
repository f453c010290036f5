#pragma once
// How assistive technology (a screen reader, through Qt's accessibility bridge)
// sees and works the controls: interfaces for the controls the library draws
// itself, and the announcements the library makes when what they show changes.
// Qt's standard widgets describe themselves; nothing here changes behaviour.
class TCalendar;
class TControl;

namespace Accessibility {

// Installs the interfaces; called once, after the Qt application exists.
void Install();

// Links a control's widget back to its control; called by every control. The
// widget must raise no accessibility event before its control is fully built,
// since the interface is chosen by the control's class.
void Register(TControl& control);

// The calendar shows another month or year, or its selection moved.
void CalendarChanged(const TCalendar& calendar);

// The control's text turned grey or back: labels report greyed text as not
// enabled, the way the eye reads it.
void GreyedChanged(const TControl& control);

}  // namespace Accessibility
