// SPDX-License-Identifier: MIT
#include "tests/support/dialog_state.h"

#include <QApplication>
#include <vector>

#include "controls/base/look.h"
#include "dialog/clock_state.h"

namespace {

// Turns the dialog into comparable strings and finds controls by focus, name or page. DialogState
// reads control properties and the global ClockState, while InkColours works on rendered pixels.
// FocusedControl and ControlNamed both search the one list in FocusableControls.
std::string ColourText(TColor color) {
    return std::to_string(color);
}

// A control left out of this list makes FocusedControl answer "(unknown)" while it has the focus,
// and ControlNamed answer null.
std::vector<TWinControl*> FocusableControls(const TForm1& f) {
    return {f.PageControl1, f.Button1,   f.Button2,     f.Button3,   f.GroupBox1, f.GroupBox2,
            f.Calendar1,    f.ComboBox1, f.SpinEdit1,   f.CheckBox1, f.ComboBox2, f.Button4,
            f.CheckBox2,    f.ComboBox3, f.SpinButton1, f.Panel1,    f.Edit1,     f.Edit2,
            f.Edit3,        f.Edit4,     f.Edit5,       f.TabSheet1, f.TabSheet2, f.TabSheet3};
}

}  // namespace

std::map<std::string, std::string> DialogState(const TForm1& f) {
    std::map<std::string, std::string> state;
    for (const TLabel* label :
         {f.Label1, f.Label2, f.Label3, f.Label4, f.Label5, f.Label6, f.Label7, f.Label8, f.Label9,
          f.Label10, f.Label11, f.Label12, f.Label13}) {
        state[label->Name] = label->Caption() + " | " + ColourText(label->Font().Color());
    }
    for (const TEdit* edit : {f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5}) {
        state[edit->Name] = edit->Text();
    }
    for (const TComboBox* box : {f.ComboBox1, f.ComboBox2, f.ComboBox3}) {
        state[box->Name] = box->Text() + " | " + std::to_string(box->ItemIndex()) + " | " +
                           ColourText(box->Font().Color()) + " | " + std::to_string(box->Enabled());
    }
    for (const TCheckBox* box : {f.CheckBox1, f.CheckBox2}) {
        state[box->Name] = std::to_string(box->Checked());
    }
    for (const TButton* button : {f.Button1, f.Button2, f.Button3, f.Button4}) {
        state[button->Name] = button->Caption() + " | " + std::to_string(button->Enabled());
    }
    state["SpinEdit1"] = f.SpinEdit1->Text();
    state["Calendar1"] = std::to_string(f.Calendar1->Year()) + "-" +
                         std::to_string(f.Calendar1->Month()) + "-" +
                         std::to_string(f.Calendar1->Day());
    // These values come from the global ClockState, not from the form, so two snapshots can differ
    // while every control reads the same.
    const TClockState& c = ClockState;
    state["ClockState"] = std::to_string(c.NextSyncDay) + "-" + std::to_string(c.NextSyncMonth) +
                          "-" + std::to_string(c.NextSyncYear) + " " + std::to_string(c.HourCount) +
                          ":" + std::to_string(c.MinCount) + ":" + std::to_string(c.SecCount);
    return state;
}

std::set<QRgb> InkColours(const QImage& image, QRgb background) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, so 0xFF112233 and 0x00112233 count as one colour; the
            // background is masked alike.
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFFu;
            if (pixel != (background & 0xFFFFFFu)) {
                colours.insert(pixel);
            }
        }
    }
    return colours;
}

std::set<QRgb> InkColours(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    // The corner pixel stands for the background, so a widget with a border drawn through (0, 0)
    // has its inner fill counted as ink.
    return InkColours(image, image.pixel(0, 0));
}

QRgb RgbOf(TColor color) {
    // Alpha is cleared as in InkColours, so the result can be looked up in its sets directly.
    return ToQColor(color).rgb() & 0xFFFFFFu;
}

std::string FocusedControl(const TForm1& form) {
    for (const TWinControl* control : FocusableControls(form)) {
        if (control->Focused()) {
            return control->Name;
        }
    }
    // Empty means that no widget of the application has the focus; "(unknown)" means that one
    // outside the list has it.
    return QApplication::focusWidget() == nullptr ? "" : "(unknown)";
}

void ShowPageHolding(TForm1& form, const TControl* control) {
    for (TTabSheet* sheet : {form.TabSheet1, form.TabSheet2, form.TabSheet3}) {
        // A control that lies on none of the three sheets leaves the active page as it is.
        if (sheet->Widget()->isAncestorOf(control->Widget())) {
            form.PageControl1->SetActivePage(sheet);
        }
    }
}

TWinControl* ControlNamed(const TForm1& form, const std::string& name) {
    for (TWinControl* control : FocusableControls(form)) {
        if (control->Name == name) {
            return control;
        }
    }
    return nullptr;
}
