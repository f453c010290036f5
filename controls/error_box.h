// SPDX-License-Identifier: MIT
#pragma once
// The application's error box: a message box with the error icon and one OK
// button, that fits on the screen whatever the message.
#include <string>

class QString;
class QWidget;

namespace ErrorBox {

// Shows text under caption, modal over owner (which may be null), until OK.
// Ctrl+C copies the whole text, however much of it the box shows.
void Show(const std::string& caption, const std::string& text, QWidget* owner);

// What the box shows of text, each part (the words before the quoted part,
// the quoted part, which is what the user typed, and the words after it)
// shortened past count characters with an ellipsis; the quoted part isolated
// so that its direction can't turn the words around it. The box shows the
// whole text where its box fits the screen, else the most count that fits.
QString Shown(const QString& text, int count);

}  // namespace ErrorBox
