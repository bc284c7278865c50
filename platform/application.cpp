#include "platform/application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include "platform/errors.h"
#include "platform/file_names.h"

ApplicationFacade Application;

void ApplicationFacade::ProcessMessages() {
    QCoreApplication::processEvents();
}

void ApplicationFacade::HelpCommand(int command, long data) {
    (void)command;  // only the contents topic is ever asked for
    (void)data;
    const auto path = ResolveOldStyleName(HelpFile);
    if (!path) {
        const std::string message = "Cannot find the help file " + HelpFile + ".";
        if (MessageBox)
            MessageBox(message);
        else
            QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Help"),
                                 QString::fromStdString(message));
        return;
    }
    if (OpenHelp)
        OpenHelp(PathToName(*path));
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(*path));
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
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    QString::fromStdString(message), QMessageBox::Ok, QApplication::activeWindow());
    // Paths and queue names are the system's own text.
    box.setInformativeText(QString::fromStdString(detail));
    box.exec();
}
