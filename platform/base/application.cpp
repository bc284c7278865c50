#include "platform/base/application.h"

#include <iostream>

#include <QCoreApplication>

#include "platform/base/file_names.h"

ApplicationFacade Application;

void ApplicationFacade::ProcessMessages() {
    QCoreApplication::processEvents();
}

void ApplicationFacade::HelpCommand(int command, long data) {
    (void)command;  // only the contents topic is ever asked for
    (void)data;
    const auto path = ResolveOldStyleName(HelpFile);
    if (!path) {
        ShowMessage("Cannot find the help file " + HelpFile + ".");
        return;
    }
    const auto& open = OpenHelp ? OpenHelp : WindowHelp ? WindowHelp : DesktopOpen;
    // The desktop has no program for the document, or the program failed to start.
    if (!open || !open(PathToName(*path)))
        ShowMessage("The desktop could not open the help file " + PathToName(*path) + ".");
}

// Posted like the old quit message: a running print command finishes first.
void ApplicationFacade::Terminate() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

void ApplicationFacade::ShowError(const std::string& message, const std::string& detail) {
    if (ErrorBox) {
        ErrorBox(message);
        if (ErrorDetail && !detail.empty())
            ErrorDetail(detail);
        return;
    }
    if (WindowErrorBox) {
        WindowErrorBox(message, detail);
        return;
    }
    std::cerr << message << '\n';
    if (!detail.empty())
        std::cerr << detail << '\n';
}

void ApplicationFacade::ShowMessage(const std::string& message) {
    if (MessageBox)
        MessageBox(message);
    else if (WindowMessageBox)
        WindowMessageBox(message);
    else
        std::cerr << message << '\n';
}
