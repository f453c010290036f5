// SPDX-License-Identifier: MIT
#pragma once
// What the dialog shows, control by control, and ways to read it off the
// rendered pixels, so that a test can tell whether an action changed anything.
#include <QImage>
#include <QWidget>
#include <map>
#include <set>
#include <string>

#include "dialog/form1.h"

// Every text, colour, state and selection the user can see, keyed by control.
std::map<std::string, std::string> DialogState(const TForm1& form);

// The colours drawn into the widget other than its background colour at (0, 0).
std::set<QRgb> InkColours(QWidget* widget);
std::set<QRgb> InkColours(const QImage& image, QRgb background);

QRgb RgbOf(TColor color);

// The control whose widget has the keyboard focus, by name; "" for none.
std::string FocusedControl(const TForm1& form);

// Brings the page that holds control to the front, as a click on its tab would.
void ShowPageHolding(TForm1& form, const TControl* control);

// The focusable control of that name.
TWinControl* ControlNamed(const TForm1& form, const std::string& name);
