#include <gtest/gtest.h>

#include "runtime/date_time.h"
#include "runtime/format_settings.h"
#include "tests/support/dialog_fixture.h"

namespace {

class Activation : public DialogFixture {};

TEST_F(Activation, FillsTheDialogOnceFromTheClock) {
    FormatSettings().LongTimeFormat = "h:mm:ss";
    UseClock(EncodeDate(2025, 1, 1) + EncodeTime(9, 5, 7, 0));
    CreateAndShow();
    EXPECT_EQ(activations_, 1);
    EXPECT_EQ(form->Label4->Caption(), "28-12-2024  9:05:07");
    EXPECT_EQ(form->Label12->Caption(), "6-1-2025  9:05:07");
    EXPECT_EQ(form->Edit1->Text(), "9");
    EXPECT_EQ(form->Edit2->Text(), "5");
    EXPECT_EQ(form->Edit3->Text(), "7");
    EXPECT_EQ(form->ComboBox1->Text(), "januari");
    EXPECT_EQ(form->SpinEdit1->Text(), "2025");
}

}  // namespace
