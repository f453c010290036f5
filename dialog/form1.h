// SPDX-License-Identifier: MIT
#pragma once
// The date-and-time properties dialog.
#include <array>

#include "controls/button.h"
#include "controls/calendar.h"
#include "controls/check_box.h"
#include "controls/combo_box.h"
#include "controls/edit.h"
#include "controls/form.h"
#include "controls/group_box.h"
#include "controls/image.h"
#include "controls/label.h"
#include "controls/page_control.h"
#include "controls/panel.h"
#include "controls/spin_button.h"
#include "controls/spin_edit.h"

// Holds the dialog's controls as plain pointers, together with the handlers that react to them.
// BuildLayout has to run first, since it places the controls and gives them their starting state.
// BindEvents comes after it, because it stores handlers through those same pointers, which are
// null until the layout exists. From then on events on the bound controls call back into this
// object.
class TForm1 : public TForm {
public:
    TForm1();

    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    TTabSheet* TabSheet3 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TLabel* Label1 = nullptr;
    TCalendar* Calendar1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TSpinEdit* SpinEdit1 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TLabel* Label2 = nullptr;
    TComboBox* ComboBox2 = nullptr;
    TButton* Button4 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label10 = nullptr;
    TLabel* Label11 = nullptr;
    TCheckBox* CheckBox2 = nullptr;
    TComboBox* ComboBox3 = nullptr;
    TLabel* Label12 = nullptr;
    TLabel* Label4 = nullptr;
    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TSpinButton* SpinButton1 = nullptr;
    TPanel* Panel1 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TEdit* Edit4 = nullptr;
    TEdit* Edit5 = nullptr;
    TLabel* Label13 = nullptr;

    void Button1Click(TObject* Sender);
    void FormActivate(TObject* Sender);
    void Button4Click(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void SpinButton1DownClick(TObject* Sender);
    void SpinButton1UpClick(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void SpinEdit1Change(TObject* Sender);
    void Edit1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void Edit2KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void Edit3KeyDown(TObject* Sender, Word& Key, TShiftState Shift);

    // The two time servers the server box offers.
    static constexpr const char* kFirstTimeServer = "ntp.time.nl";
    static constexpr const char* kSecondTimeServer = "pool.ntp.org";

    // A time field with the counter behind it and its largest value.
    struct TimeField {
        TEdit* edit;
        // Points at the counter instead of holding a copy, so a write through it changes the
        // counter itself.
        Integer* counter;
        // Inclusive and kept per field, since hours end at 23 but minutes and seconds at 59.
        Integer maximum;
    };

private:
    // The array is returned by value, but its pointers still lead to the live controls and
    // counters. The form's edits are null before BuildLayout, so an earlier call would have no
    // controls to offer.
    std::array<TimeField, 3> TimeFields();
    void BuildLayout();
    void BindEvents();
};

// Only a declaration: including this header creates no form, and exactly one source file has to
// define the pointer.
extern TForm1* Form1;
