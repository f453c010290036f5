// SPDX-License-Identifier: MIT
#pragma once
// Seeded random input on the real dialog (Form1): key presses with modifiers,
// typed characters, pastes of odd texts, left, right and double clicks, drags,
// held spin buttons, page switches and closing the window, over every control
// of the three pages and in open drop-down lists, delivered through the window
// as the window system would deliver it. Context menus are left with Escape.
// The ending buttons ("OK", "Annuleren") and the close button are reached
// rarely or never, so that sequences get deep into the dialog; a step that may
// end the program says so, and the caller starts a fresh dialog when it did.
//
// The robustness test and the memory benchmark both drive the dialog with it;
// it uses no test framework. Error boxes are the caller's to close
// (drive/error_boxes.h).
#include <QPoint>
#include <deque>
#include <random>
#include <string>

#include "runtime/types.h"

class QWidget;
class QWindow;

class RandomInputDriver {
public:
    // How many of every hundred steps are of each kind; what the kinds leave of
    // the hundred does nothing.
    struct Mix {
        int keys = 0;
        int pastes = 0;
        int clicks = 0;
        int drags = 0;
        int holds = 0;
        int pages = 0;
        int closes = 0;
    };

    // Of the steps that would end the program (an ending button pressed, a
    // close drawn), one in endingOdds is taken and the others go elsewhere;
    // with 0 none is.
    RandomInputDriver(Mix mix, int endingOdds) : mix_(mix), endingOdds_(endingOdds) {}

    // Starts the sequence again from a seed and forgets the steps taken.
    void Seed(unsigned seed);
    // A fresh dialog, as on a fresh start of the program, on a clock the
    // sequence picks; shown and active. False when it did not become active.
    bool StartDialog();
    void EndDialog();
    // Runs one step; returns whether it was one that may end the program.
    // Needs a manual timer source (TimerSource::SetManual).
    bool Step();

    // How often the current dialog was filled on activation.
    int Activations() const { return activations_; }
    // Context menus opened and left so far.
    long Menus() const { return menus_; }
    // The last steps taken, one a line, for a failure's report.
    std::string Trail() const;

private:
    QWindow* Window() const;
    QPoint InWindow(QWidget* widget, QPoint at) const;
    QPoint RandomPointIn(QWidget* widget);
    QWidget* RandomVisibleWidget();
    bool IsEnding(QWidget* widget) const;
    QWidget* WidgetAt(QPoint inWindow) const;
    bool Chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(random_) == 1; }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    bool MayEnd() { return endingOdds_ > 0 && Chance(endingOdds_); }
    TDateTime RandomClock();

    bool PressKey();
    void Paste();
    bool ClickSomewhere();
    void Drag();
    void HoldSpinButton();
    void SwitchPage();
    void Note(const std::string& text);

    Mix mix_;
    int endingOdds_;
    std::mt19937 random_;
    std::deque<std::string> history_;
    int activations_ = 0;
    long menus_ = 0;
};

// While it lives, the offscreen platform's remarks on what it cannot do, and
// the test library's on positions outside the window, are dropped: random
// input causes them by the thousand. Everything else is shown.
class QuietOffscreenRemarks {
public:
    QuietOffscreenRemarks();
    ~QuietOffscreenRemarks();
    QuietOffscreenRemarks(const QuietOffscreenRemarks&) = delete;
    QuietOffscreenRemarks& operator=(const QuietOffscreenRemarks&) = delete;
};
