#pragma once
// The application object: pending messages, the help request, termination
// and the standard error box. Tests and the command line swap the help
// opener and the error box so that nothing modal opens.
#include <functional>
#include <string>

struct ApplicationFacade {
    std::string HelpFile;

    // Lets the window handle everything pending (repaints, clicks).
    void ProcessMessages();
    // Help command 3 with data 0: show the help file's contents topic.
    void HelpCommand(int command, long data);
    void Terminate();
    // The detail, a second line saying which file or queue failed and why,
    // is shown beneath the message when there is one.
    void ShowError(const std::string& message, const std::string& detail = {});

    // Seams: where the help file is opened and where errors are shown.
    std::function<void(const std::string& path)> OpenHelp;
    std::function<void(const std::string& message)> ErrorBox;
    std::function<void(const std::string& detail)>
        ErrorDetail;  // after ErrorBox, when there is one
    std::function<void(const std::string& message)> MessageBox;  // help engine's own reports
};

extern ApplicationFacade Application;
