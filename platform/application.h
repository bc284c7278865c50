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
    void ShowError(const std::string& message);

    // Seams: where the help file is opened and where errors are shown.
    std::function<void(const std::string& path)> OpenHelp;
    std::function<void(const std::string& message)> ErrorBox;
    std::function<void(const std::string& message)> MessageBox;  // help engine's own reports
};

extern ApplicationFacade Application;
