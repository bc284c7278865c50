#include "platform/application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include "platform/errors.h"
#include "platform/file_names.h"

ApplicationFacade Application;

namespace {

QString BoxTitle(const std::string& title) {
    return title.empty() ? QCoreApplication::applicationName() : QString::fromStdString(title);
}

}  // namespace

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
    const bool opened = OpenHelp ? OpenHelp(PathToName(*path))
                                 : QDesktopServices::openUrl(QUrl::fromLocalFile(*path));
    // The desktop has no program for the document, or the program failed to start.
    if (!opened)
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
    QMessageBox box(QMessageBox::Critical, BoxTitle(Title), QString::fromStdString(message),
                    QMessageBox::Ok, QApplication::activeWindow());
    // Paths and queue names are the system's own text.
    box.setInformativeText(QString::fromStdString(detail));
    box.exec();
}

void ApplicationFacade::ShowMessage(const std::string& message) {
    if (MessageBox) {
        MessageBox(message);
        return;
    }
    QMessageBox::warning(QApplication::activeWindow(), BoxTitle(Title),
                         QString::fromStdString(message));
}
