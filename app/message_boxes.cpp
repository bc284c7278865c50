#include "app/message_boxes.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "app/desktop_opener.h"
#include "app/help_window.h"
#include "platform/base/application.h"

namespace {

QString BoxTitle() {
    return Application.Title.empty() ? QCoreApplication::applicationName()
                                     : QString::fromStdString(Application.Title);
}

}  // namespace

void FitTitle(QMessageBox& box) {
    // A message box is as wide as its text; a short text would cut the title
    // ("QOR [1..."). The title bar's font and buttons are the window
    // manager's: the title's width in the box's font, doubled, leaves room.
    const int wanted = 2 * QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) + 120;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void ShowWindowMessage(const std::string& message) {
    if (Application.MessageBox)
        Application.MessageBox(message);
    else if (Application.WindowMessageBox)
        Application.WindowMessageBox(message);
}

void InstallWindowBoxes(QWidget* window) {
    Application.WindowErrorBox = [](const std::string& message, const std::string& detail) {
        QMessageBox box(QMessageBox::Critical, BoxTitle(), QString::fromStdString(message),
                        QMessageBox::Ok, QApplication::activeWindow());
        // Paths and queue names are the system's own text.
        box.setInformativeText(QString::fromStdString(detail));
        FitTitle(box);
        box.exec();
    };
    Application.WindowMessageBox = [](const std::string& message) {
        QMessageBox box(QMessageBox::Warning, BoxTitle(), QString::fromStdString(message),
                        QMessageBox::Ok, QApplication::activeWindow());
        FitTitle(box);
        box.exec();
    };
    Application.DesktopOpen = [](const std::string& path) {
        return OpenOnDesktop(QFile::decodeName(path.c_str()));
    };
    // The help is the program's own page, shown by the program itself.
    Application.WindowHelp = [window](const std::string& path) {
        ShowHelpWindow(window, QFile::decodeName(path.c_str()));
        return true;
    };
}
