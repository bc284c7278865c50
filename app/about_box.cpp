/*
 * Builds and shows the About box for a window. It is a close-only message box titled from the
 * program title, with the program picture, a version line and a short description. It is non-modal
 * and deletes itself when closed, so the returned pointer is only good until the user closes the
 * box.
 */
#include "app/about_box.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "app/message_boxes.h"
#include "app/window_pictures.h"
#include "platform/base/application.h"

QMessageBox* ShowAboutBox(QWidget* window) {
    const QString title = QString::fromStdString(Application.Title);
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("About ") + title, title,
                                QMessageBox::Close, window);
    box->setObjectName(QStringLiteral("AboutBox"));
    box->setIconPixmap(ProgramPicture(64));
    // The version is the application version when one is set; otherwise it is the QOR_VERSION
    // built in. main sets the application version from that same macro, so both usually agree.
    box->setInformativeText(
        QStringLiteral("Version %1\n\n"
                       "Prints the source files of Pascal projects for reading on paper "
                       "or in a PDF: project files with their units, units with a "
                       "summary and their forms, form files with the fields of their "
                       "tables, and text files.\n\n"
                       "Free software: you may use, copy, change and pass it on; it comes "
                       "with no warranty.")
            .arg(QCoreApplication::applicationVersion().isEmpty()
                     ? QStringLiteral(QOR_VERSION)
                     : QCoreApplication::applicationVersion()));
    // The window stays usable, and Qt frees the box on close, so nothing else needs to delete it.
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    FitTitle(*box);
    box->show();
    return box;
}
