// SPDX-License-Identifier: MIT
#pragma once
// The application object: start, the event loop, termination and the error box.
#include <exception>
#include <memory>
#include <string>

class TForm;
class QApplication;
class QObject;

class TApplication {
public:
    // Creates the one application object for the process. Without a usable
    // display it prints one line and ends the process with a non-zero status.
    static void Start(int& argc, char** argv);

    ~TApplication();

    void Initialize();

    template <class Form>
    void CreateForm(Form*& reference) {
        reference = new Form();
        AdoptForm(reference);
    }

    // Shows the main form and processes events until terminated.
    void Run();
    // Posts a quit request: the event being processed finishes first.
    void Terminate();
    bool Terminated() const { return terminated_; }

    TForm* MainForm() const { return mainForm_; }
    const std::string& Title() const { return title_; }

    // Cancels any mouse capture, then shows the error box unless the exception is EAbort.
    void HandleException(std::exception_ptr exception);
    void ShowException(const std::string& message);

    // The title derived from an executable path: the file name up to its first
    // full stop, every character after the first in lower case.
    static std::string TitleFromExecutable(const std::string& path);
    // The error box text: a full stop is added unless the message is empty or
    // ends in a character coded at or below '.'.
    static std::string ErrorBoxText(const std::string& message);

    // For tests: forget the forms and any quit still posted, so that another
    // form can be created as the main form and run as on a fresh start.
    void DestroyForms();

private:
    explicit TApplication(int& argc, char** argv);
    void AdoptForm(TForm* form);

    // What Qt is given of the command line: the program name and nothing else.
    // Qt reads and keeps these for as long as it runs, so they are declared first.
    std::string programName_;
    int qtArgc_ = 1;
    char* qtArgv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> qt_;
    // The posted quit belongs to this object; replacing it withdraws the quit.
    std::unique_ptr<QObject> quitRequest_;
    TForm* mainForm_ = nullptr;
    std::string title_;
    bool terminated_ = false;
    bool running_ = false;
};

extern TApplication* Application;
