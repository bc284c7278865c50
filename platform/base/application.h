#pragma once
// The application object: pending messages, the help request, termination
// and the standard error box. Tests and the command line swap the help
// opener and the error box so that nothing modal opens.
#include <functional>
#include <string>

struct ApplicationFacade {
    std::string HelpFile;
    // The title of the program's message boxes: the main window's caption.
    std::string Title;

    // Lets the window handle everything pending (repaints, clicks).
    void ProcessMessages();
    // Help command 3 with data 0: show the help file's contents topic. A
    // missing file, or one the desktop cannot open, is reported in a box.
    void HelpCommand(int command, long data);
    void Terminate();
    // The detail, a second line saying which file or queue failed and why,
    // is shown beneath the message when there is one.
    void ShowError(const std::string& message, const std::string& detail = {});

    // Seams: where the help file is opened (true when it was), where errors
    // are shown, and where the help engine's own reports go.
    std::function<bool(const std::string& path)> OpenHelp;
    std::function<void(const std::string& message)> ErrorBox;
    std::function<void(const std::string& detail)>
        ErrorDetail;  // after ErrorBox, when there is one
    std::function<void(const std::string& message)> MessageBox;

    // The window's own boxes and the desktop's opener, behind the seams
    // above (the window installs them; without a window, errors go to
    // standard error and help is not opened).
    std::function<void(const std::string& message, const std::string& detail)> WindowErrorBox;
    std::function<void(const std::string& message)> WindowMessageBox;
    std::function<bool(const std::string& path)> DesktopOpen;
    // The window's own help window; without one, the help goes to the desktop.
    std::function<bool(const std::string& path)> WindowHelp;

  private:
    void ShowMessage(const std::string& message);
};

extern ApplicationFacade Application;
