// SPDX-License-Identifier: MIT
#include "dialog/form1.h"

#include <array>

#include "controls/application.h"
#include "controls/base/virtual_keys.h"
#include "dialog/clock_state.h"
#include "runtime/date_time.h"
#include "runtime/date_time_format.h"
#include "runtime/format_settings.h"
#include "runtime/int_text.h"

TForm1* Form1 = nullptr;
TClockState ClockState;

namespace {

// The shape of the synchronisation lines: d-m-yyyy, two spaces, the long time.
std::string SyncLine(Word day, Word month, Word year, TDateTime time) {
    return IntToStr(day) + "-" + IntToStr(month) + "-" + IntToStr(year) + "  " +
           DateTimeToString(FormatSettings().LongTimeFormat, time);
}

// A spin click steps the counter of whichever field has the focus and shows
// the counter; each direction wraps at the bound it moves towards. The focus
// tests are independent of each other: a match does not end the loop.
void SpinFocusedField(const std::array<TForm1::TimeField, 3>& fields, int step) {
    for (const TForm1::TimeField& field : fields) {
        if (!field.edit->Focused()) {
            continue;
        }
        *field.counter += step;
        if (step > 0 && *field.counter > field.maximum) {
            *field.counter = 0;
        }
        if (step < 0 && *field.counter < 0) {
            *field.counter = field.maximum;
        }
        field.edit->SetText(IntToStr(*field.counter));
    }
}

// One step of the arrow keys: each direction tests only the bound it moves
// towards, on the true value of the text.
void StepText(TEdit* edit, Word key, Integer maximum) {
    if (key == VK_UP) {
        const std::int64_t v = StrToInt(edit->Text());
        edit->SetText(IntToStr(v + 1 > maximum ? 0 : v + 1));
    }
    if (key == VK_DOWN) {
        const std::int64_t v = StrToInt(edit->Text());
        edit->SetText(IntToStr(v - 1 < 0 ? maximum : v - 1));
    }
}

}  // namespace

TForm1::TForm1() {
    BuildLayout();
    BindEvents();
    ApplyTabOrder();
}

void TForm1::Button1Click(TObject*) {
    Application->Terminate();
}

void TForm1::FormActivate(TObject*) {
    TClockState& c = ClockState;
    c.NowStamp = Now();
    DecodeDate(c.NowStamp, c.Year, c.Month, c.Day);
    DecodeTime(c.NowStamp, c.Hour, c.Min, c.Sec, c.MSec);
    CheckBox1->SetChecked(true);
    ComboBox1->SetItemIndex(c.Month - 1);
    SpinEdit1->SetValue(c.Year);
    c.LastSyncDay = c.Day;
    c.LastSyncMonth = c.Month;
    c.LastSyncYear = c.Year;
    c.HourCount = c.Hour;
    c.MinCount = c.Min;
    c.SecCount = c.Sec;
    c.NextSyncDay = c.Day;
    c.NextSyncMonth = c.Month;
    c.NextSyncYear = c.Year;
    // Two days back; at the turn of a month always the 28th of the one before.
    if (c.Day > 2) {
        c.LastSyncDay = c.Day - 2;
    } else {
        c.LastSyncDay = 28;
        if (c.Month > 1) {
            c.LastSyncMonth = c.Month - 1;
        }
        if (c.Month == 1) {
            c.LastSyncMonth = 12;
            c.LastSyncYear = c.Year - 1;
        }
    }
    Label4->SetCaption(SyncLine(c.LastSyncDay, c.LastSyncMonth, c.LastSyncYear, c.NowStamp));
    // Five days ahead; after the 23rd the month turns, whatever its length.
    if (c.Day < 24) {
        c.NextSyncDay = c.Day + 5;
    } else {
        c.NextSyncDay = c.Day - 23;
        c.NextSyncMonth = c.Month + 1;
        if (c.NextSyncMonth > 12) {
            c.NextSyncMonth = 1;
            c.NextSyncYear = c.Year + 1;
        }
    }
    Label12->SetCaption(SyncLine(c.NextSyncDay, c.NextSyncMonth, c.NextSyncYear, c.NowStamp));
    Edit1->SetText(IntToStr(c.HourCount));
    Edit2->SetText(IntToStr(c.MinCount));
    Edit3->SetText(IntToStr(c.SecCount));
}

void TForm1::Button4Click(TObject*) {
    TClockState& c = ClockState;
    const TDateTime first = Now();
    Label4->SetCaption(DateTimeToString("", first));
    // Seven days after the start date; after the 20th the month turns.
    if (c.Day < 21) {
        c.NextSyncDay = c.Day + 7;
    } else {
        c.NextSyncDay = c.Day - 20;
        c.NextSyncMonth = c.Month + 1;
        if (c.NextSyncMonth > 12) {
            c.NextSyncMonth = 1;
            c.NextSyncYear = c.Year + 1;
        }
    }
    const TDateTime second = Now();
    Label12->SetCaption(SyncLine(c.NextSyncDay, c.NextSyncMonth, c.NextSyncYear, second));
    Label5->SetCaption(ComboBox2->Text());
}

void TForm1::CheckBox1Click(TObject*) {
    const TColor color = CheckBox1->Checked() ? clWindowText : clGrayText;
    Label2->Font().SetColor(color);
    ComboBox2->Font().SetColor(color);
    Button4->SetEnabled(CheckBox1->Checked());
    for (TLabel* label : {Label3, Label4, Label5, Label6, Label7, Label12, Label13}) {
        label->Font().SetColor(color);
    }
    Button1->SetFocus();
}

void TForm1::SpinButton1UpClick(TObject*) {
    SpinFocusedField(TimeFields(), +1);
}

void TForm1::SpinButton1DownClick(TObject*) {
    SpinFocusedField(TimeFields(), -1);
}

std::array<TForm1::TimeField, 3> TForm1::TimeFields() {
    return {{{Edit1, &ClockState.HourCount, 23},
             {Edit2, &ClockState.MinCount, 59},
             {Edit3, &ClockState.SecCount, 59}}};
}

void TForm1::ComboBox1Change(TObject*) {
    // Twelve, not the list's count: a shorter list fails here instead of reading past it.
    for (int i = 0; i < 12; ++i) {
        if (ComboBox1->Items().at(static_cast<size_t>(i)) == ComboBox1->Text()) {
            Calendar1->SetMonth(i + 1);
        }
    }
}

void TForm1::SpinEdit1Change(TObject*) {
    const Integer v = SpinEdit1->Value();
    Calendar1->SetYear(v);
}

void TForm1::Edit1KeyDown(TObject*, Word& Key, TShiftState) {
    StepText(Edit1, Key, 23);
}
void TForm1::Edit2KeyDown(TObject*, Word& Key, TShiftState) {
    StepText(Edit2, Key, 59);
}
void TForm1::Edit3KeyDown(TObject*, Word& Key, TShiftState) {
    StepText(Edit3, Key, 59);
}
