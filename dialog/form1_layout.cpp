// SPDX-License-Identifier: MIT
// The dialog's layout: one row per control, in creation order, which is also
// the order in which overlapping siblings are stacked.
#include "dialog/form1.h"

#include <vector>

// Builds the dialog in two passes and then connects it to its handlers. The first pass places the
// controls in a table of rows, parents before children; the second sets what a row does not carry,
// such as list items, pictures, read-only state and the names and reading order for assistive
// technology. The second pass dereferences the control pointers, so it can't move above the rows.
// BindEvents relies on the same pointers and therefore runs after BuildLayout.
void TForm1::BuildLayout() {
    SetCaption("Demo Eigenschappen voor Datum en tijd");
    SetBorderWidth(8);
    SetClientSize(396, 300);
    SetDesignedPosition(585, 307);
    Font().SetColor(clWindowText);
    SetColor(clBtnFace);

    // clang-format off
    //    field         parent        name            left top  width height  design
    Place(PageControl1, this,         "PageControl1", {0,   0,   396, 265}, {.tabOrder = 0});
    Place(TabSheet1,    PageControl1, "TabSheet1",    {},                   {.text = "Datum en tijd"});
    Place(Label1,       TabSheet1,    "Label1",       {8,   216, 212, 13},  {.text = "Huidige tijdzone: West-Europa (standaardtijd)", .font = clWindowText});
    Place(GroupBox1,    TabSheet1,    "GroupBox1",    {8,   16,  185, 193}, {.text = "Datum", .font = clActiveCaption, .color = clBtnFace, .tabOrder = 0});
    // Tab order is given separately from creation order and counts within one parent: the calendar
    // has 0 here, and so does GroupBox1 within TabSheet1.
    Place(Calendar1,    GroupBox1,    "Calendar1",    {16,  48,  153, 120}, {.font = clBlack, .tabOrder = 0});
    Place(ComboBox1,    GroupBox1,    "ComboBox1",    {16,  20,  78,  21},  {.font = clBlack, .tabOrder = 1});
    Place(SpinEdit1,    GroupBox1,    "SpinEdit1",    {104, 20,  65,  22},  {.font = clBlack, .tabOrder = 2});
    Place(GroupBox2,    TabSheet1,    "GroupBox2",    {204, 16,  177, 192}, {.text = "Tijd", .font = clActiveCaption, .tabOrder = 1});
    Place(Image2,       GroupBox2,    "Image2",       {16,  16,  145, 137}, {});
    Place(SpinButton1,  GroupBox2,    "SpinButton1",  {125, 160, 20,  20},  {.tabOrder = 0, .tabStop = false});
    // The five edits fill the panel's width of 80 without gaps: 0-20 hours, 20-30 colon, 30-50
    // minutes, 50-60 colon, 60-80 seconds. Widening one means moving those to its right and the
    // panel's edge.
    Place(Panel1,       GroupBox2,    "Panel1",       {40,  162, 80,  16},  {.font = clActiveCaption, .color = clWhite, .tabOrder = 1});
    Place(Edit1,        Panel1,       "Edit1",        {0,   0,   20,  20},  {.text = "Edit1", .font = clBlack, .color = clWindow, .tabOrder = 0});
    // Positions count from the parent: left 30 inside Panel1, itself at left 40, puts the minutes
    // at 70 within GroupBox2.
    Place(Edit2,        Panel1,       "Edit2",        {30,  0,   20,  20},  {.text = "Edit2", .font = clBlack, .color = clWindow, .tabOrder = 1});
    Place(Edit3,        Panel1,       "Edit3",        {60,  0,   20,  20},  {.text = "Edit3", .font = clBlack, .color = clWindow, .tabOrder = 2});
    // The colons come last in tab order and are no tab stops, so Tab goes from hours to minutes to
    // seconds without halting on them.
    Place(Edit4,        Panel1,       "Edit4",        {20,  0,   10,  20},  {.text = ":", .font = clActiveCaption, .color = clWindow, .tabOrder = 3, .tabStop = false});
    Place(Edit5,        Panel1,       "Edit5",        {50,  0,   10,  20},  {.text = ":", .font = clActiveCaption, .color = clWindow, .tabOrder = 4, .tabStop = false});
    Place(TabSheet2,    PageControl1, "TabSheet2",    {},                   {.text = "Tijdzone"});
    Place(Image1,       TabSheet2,    "Image1",       {17,  32,  353, 177}, {});
    Place(CheckBox2,    TabSheet2,    "CheckBox2",    {17,  216, 297, 17},  {.text = "Klok automatisch aanpassen aan zomertijd en wintertijd", .font = clWindowText, .tabOrder = 0});
    // This text repeats the first item given to ComboBox3 further down; change both together, or
    // the box starts with a text that isn't in its list.
    Place(ComboBox3,    TabSheet2,    "ComboBox3",    {17,  8,   355, 21},  {.text = "(GMT+01:00) Amsterdam, Berlijn, Bern, Rome, Stockholm, Wenen", .font = clWindowText, .tabOrder = 1});
    Place(TabSheet3,    PageControl1, "TabSheet3",    {},                   {.text = "Tijd"});
    Place(Label2,       TabSheet3,    "Label2",       {48,  58,  34,  13},  {.text = "Server:", .font = clBlack});
    Place(Label3,       TabSheet3,    "Label3",       {24,  96,  55,  13},  {.text = "De tijd is op", .font = clWindowText});
    // Uses the same constant as ComboBox2's starting text, so the status line and the server box
    // agree when the dialog opens.
    Place(Label5,       TabSheet3,    "Label5",       {220, 96,  86,  13},  {.text = kFirstTimeServer, .font = clWindowText});
    Place(Label6,       TabSheet3,    "Label6",       {24,  110, 86,  13},  {.text = "gesynchroniseerd.", .font = clWindowText});
    Place(Label7,       TabSheet3,    "Label7",       {24,  160, 118, 13},  {.text = "Volgende synchronisatie:", .font = clWindowText});
    Place(Label8,       TabSheet3,    "Label8",       {24,  180, 338, 13},  {.text = "De klok kan alleen gelijk worden gezet als de computer met het Internet", .font = clWindowText});
    Place(Label9,       TabSheet3,    "Label9",       {24,  196, 304, 13},  {.text = "in verbinding staat. Raadpleeg Help en ondersteuning voor meer", .font = clWindowText});
    Place(Label10,      TabSheet3,    "Label10",      {24,  212, 72,  13},  {.text = "informatie over ", .font = clWindowText});
    Place(Label11,      TabSheet3,    "Label11",      {100, 212, 80,  13},  {.text = "tijdsynchronisatie", .font = clBlue});
    Place(Label12,      TabSheet3,    "Label12",      {160, 160, 38,  13},  {.text = "Label12", .font = clWindowText});
    // From left 88 to Label13 at 190 there are 102 units, so a text much wider than the designed
    // 32 still fits before " met ".
    Place(Label4,       TabSheet3,    "Label4",       {88,  96,  32,  13},  {.text = "Label4", .font = clWindowText});
    Place(Label13,      TabSheet3,    "Label13",      {190, 96,  23,  13},  {.text = " met ", .font = clWindowText});
    Place(CheckBox1,    TabSheet3,    "CheckBox1",    {24,  16,  353, 17},  {.text = "Klok automatisch met een tijdserver op het Internet synchroniseren", .font = clWindowText, .color = clBtnFace, .tabOrder = 0});
    Place(ComboBox2,    TabSheet3,    "ComboBox2",    {104, 56,  145, 21},  {.text = kFirstTimeServer, .font = clWindowText, .color = clBtnHighlight, .tabOrder = 1});
    Place(Button4,      TabSheet3,    "Button4",      {272, 56,  105, 20},  {.text = "Nu synchroniseren", .font = clWindowText, .tabOrder = 2});
    // The three buttons are 75 wide and start 88 apart (136, 224, 312), which leaves 13 between
    // them. Their top of 276 clears the page control, which ends at 265.
    Place(Button1,      this,         "Button1",      {136, 276, 75,  20},  {.text = "OK", .tabOrder = 1});
    Place(Button2,      this,         "Button2",      {224, 276, 75,  20},  {.text = "Annuleren", .tabOrder = 2});
    Place(Button3,      this,         "Button3",      {312, 276, 75,  20},  {.text = "Toepassen", .tabOrder = 3});
    // clang-format on

    PageControl1->SetActivePage(TabSheet1);
    Calendar1->SetGridLineWidth(0);
    Calendar1->SetStartOfWeek(1);
    // The order matters: counted from 0, an item's index is the month number less one, so "maart"
    // is index 2 for month 3.
    ComboBox1->SetItems({"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus",
                         "september", "oktober", "november", "december"});
    // Four characters keep a typed year at 9999 or below, the last year EncodeDate accepts. Year 0
    // still fits in the box, and EncodeDate throws on it.
    SpinEdit1->SetMaxLength(4);
    // The value 2000 set next lies outside 0 to 0, so the form depends on equal limits meaning no
    // limit at all.
    SpinEdit1->SetLimits(0, 0);
    SpinEdit1->SetValue(2000);
    Image2->SetPictureResource(":/datum/clock_face.bmp");
    // Without frames the three numbers and two colons look like one time field inside the panel.
    for (TEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5}) {
        edit->SetFrameless(true);
    }
    // Leaving the tab order doesn't stop typing after a mouse click; read-only does, so the
    // separators stay ":".
    Edit4->SetReadOnly(true);
    Edit5->SetReadOnly(true);
    Image1->SetPictureResource(":/datum/world_map.bmp");
    ComboBox3->SetItems({"(GMT+01:00) Amsterdam, Berlijn, Bern, Rome, Stockholm, Wenen",
                         "In de echte \"Datum en tijd' staat hier een lange lijst met tijdzone's"});
    // Together with clBlue from its row this makes the last word look like a link, which is why it
    // is a label apart from Label10.
    Label11->Font().SetUnderline(true);
    // Runs before BindEvents attaches CheckBox1Click, so this starting state can't trigger the
    // handler on a half-built form. The same goes for SpinEdit1's value above.
    CheckBox1->SetChecked(true);
    ComboBox2->SetItems({kFirstTimeServer, kSecondTimeServer});

    // What assistive technology calls the controls that no caption names.
    Calendar1->SetAccessibleName("kalender");
    Calendar1->SetAccessibleSelectedWord("geselecteerd");
    ComboBox1->SetAccessibleName("maand");
    SpinEdit1->SetAccessibleName("jaar");
    Image2->SetAccessibleName("klok");
    SpinButton1->SetAccessibleName("tijd aanpassen");
    Panel1->SetAccessibleName("tijd");
    Edit1->SetAccessibleName("uren");
    Edit2->SetAccessibleName("minuten");
    Edit3->SetAccessibleName("seconden");
    Image1->SetAccessibleName("wereldkaart");
    ComboBox3->SetAccessibleName("tijdzone");
    ComboBox2->SetAccessibleName("server");
    // Can't be part of Label2's row, because ComboBox2 is placed later and its pointer would still
    // be null there.
    Label2->SetFocusControl(ComboBox2);
    // The time reads as three spin buttons; the ":" between them is drawn text.
    for (TEdit* field : {Edit1, Edit2, Edit3}) {
        field->SetReadAs(TEdit::ReadAs::SpinButton);
    }
    Edit4->SetReadAs(TEdit::ReadAs::Text);
    Edit5->SetReadAs(TEdit::ReadAs::Text);
    // The Internet time page's sentences, split over labels, read whole and in
    // reading order; the status is heard again on the button that renews it.
    const std::vector<std::vector<TLabel*>> sentences = {
        {Label3, Label4, Label13, Label5, Label6, Label7, Label12},
        {Label8, Label9, Label10, Label11}};
    for (const std::vector<TLabel*>& sentence : sentences) {
        // Starts at 1 because the first label has no predecessor. Seven labels give six links,
        // Label4 after Label3 up to Label12 after Label7; the second list starts afresh, so Label8
        // isn't tied to Label12.
        for (size_t i = 1; i < sentence.size(); ++i) {
            sentence[i]->ReadAfter(sentence[i - 1]);
        }
    }
    Label3->SetDescribes(Button4);
}

void TForm1::BindEvents() {
    using namespace std::placeholders;
    // Each binding stores this form's address, so the form must stay where it is and outlive any
    // event its controls can still raise.
    OnActivate = std::bind(&TForm1::FormActivate, this, _1);
    Button1->OnClick = std::bind(&TForm1::Button1Click, this, _1);
    // Annuleren shares the handler of OK, so a change to Button1Click affects both buttons, and
    // only Sender tells them apart.
    Button2->OnClick = std::bind(&TForm1::Button1Click, this, _1);
    Button4->OnClick = std::bind(&TForm1::Button4Click, this, _1);
    CheckBox1->OnClick = std::bind(&TForm1::CheckBox1Click, this, _1);
    ComboBox1->OnChange = std::bind(&TForm1::ComboBox1Change, this, _1);
    SpinEdit1->OnChange = std::bind(&TForm1::SpinEdit1Change, this, _1);
    SpinButton1->OnUpClick = std::bind(&TForm1::SpinButton1UpClick, this, _1);
    SpinButton1->OnDownClick = std::bind(&TForm1::SpinButton1DownClick, this, _1);
    // Key handlers take three arguments, hence three placeholders. The binding passes Key on
    // without copying it, as the handler's Word& parameter needs.
    Edit1->OnKeyDown = std::bind(&TForm1::Edit1KeyDown, this, _1, _2, _3);
    Edit2->OnKeyDown = std::bind(&TForm1::Edit2KeyDown, this, _1, _2, _3);
    Edit3->OnKeyDown = std::bind(&TForm1::Edit3KeyDown, this, _1, _2, _3);
}
