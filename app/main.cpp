// SPDX-License-Identifier: MIT
// Program entry: start the application, create the dialog, run until it ends.
#include "controls/application.h"
#include "dialog/form1.h"

int main(int argc, char* argv[]) {
    TApplication::Start(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    delete Application;
    return 0;
}
