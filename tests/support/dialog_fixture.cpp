// SPDX-License-Identifier: MIT
#include "tests/support/dialog_fixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "controls/application.h"
#include "runtime/date_time.h"
#include "runtime/format_settings.h"

// Puts each test on a settable clock and clears the shared state afterwards. SetUp resets the
// global ClockState and installs a clock that reads clock_. CreateDialog must run before
// ShowDialog, which works on the form it stores.
void DialogFixture::UseClock(TDateTime now) {
    clock_ = now;
    SetClock([this] { return clock_; });
}

void DialogFixture::SetUp() {
    ClockState = TClockState{};
    UseClock(EncodeDate(2024, 3, 20) + EncodeTime(14, 5, 9, 0));
}

void DialogFixture::TearDown() {
    Application->DestroyForms();
    form = nullptr;
    Form1 = nullptr;
    // The installed clock captures this fixture, so it is replaced before the fixture is
    // destroyed.
    SetClock({});
    ClockState = TClockState{};
    LoadFormatSettingsFromLocale();
}

void DialogFixture::CreateDialog() {
    Application->CreateForm(Form1);
    form = Form1;
    // The form's own handler is kept and called after the count, so activations_ grows without
    // losing what activation does.
    auto activate = form->OnActivate;
    form->OnActivate = [this, activate](TObject* sender) {
        ++activations_;
        activate(sender);
    };
}

void DialogFixture::ShowDialog() {
    form->Show();
    QWidget* window = form->Widget();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QApplication::processEvents();
}

void ClickWidget(QWidget* widget, int x, int y) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

void PressKey(QWidget* widget, int qtKey, int modifiers) {
    QTest::keyClick(widget, static_cast<Qt::Key>(qtKey),
                    static_cast<Qt::KeyboardModifiers>(modifiers));
}

void TypeText(QWidget* widget, const std::string& text) {
    QTest::keyClicks(widget, QString::fromStdString(text));
}
