#include "app/message_boxes.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QUrl>

#include "platform/base/application.h"

namespace {

QString BoxTitle() {
    return Application.Title.empty() ? QCoreApplication::applicationName()
                                     : QString::fromStdString(Application.Title);
}

}  // namespace

void InstallWindowBoxes() {
    Application.WindowErrorBox = [](const std::string& message, const std::string& detail) {
        QMessageBox box(QMessageBox::Critical, BoxTitle(), QString::fromStdString(message),
                        QMessageBox::Ok, QApplication::activeWindow());
        // Paths and queue names are the system's own text.
        box.setInformativeText(QString::fromStdString(detail));
        box.exec();
    };
    Application.WindowMessageBox = [](const std::string& message) {
        QMessageBox::warning(QApplication::activeWindow(), BoxTitle(),
                             QString::fromStdString(message));
    };
    Application.DesktopOpen = [](const std::string& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
    };
}
