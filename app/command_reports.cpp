/*
 * Builds the two reports that follow a print command: the list of files left out, and the notice
 * for a written PDF. Both come from NonModalBox, which gives them the program title, selectable
 * informative text, an object name and delete-on-close, and leaves the buttons to each caller.
 * Each report is shown at once and returned, so the window can close it when the next command
 * starts.
 */
#include "app/command_reports.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "app/desktop_opener.h"
#include "app/message_boxes.h"
#include "platform/base/application.h"

namespace {

// The box starts with no buttons; the caller adds its own before showing. The selectable text lets
// the user copy file names or the PDF path.
QMessageBox* NonModalBox(QWidget* window, QMessageBox::Icon icon, const QString& text,
                         const QString& details, const char* name) {
    auto* box = new QMessageBox(icon, QString::fromStdString(Application.Title), text,
                                QMessageBox::NoButton, window);
    box->setObjectName(QString::fromLatin1(name));
    box->setInformativeText(details);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    FitTitle(*box);
    return box;
}

}  // namespace

QMessageBox* ShowLeftOutReport(QWidget* window, const std::vector<LeftOutFile>& leftOut) {
    // With nothing left out there is no box. The caller stores the null pointer, and its close
    // loop skips null entries.
    if (leftOut.empty())
        return nullptr;
    QStringList lines;
    for (const LeftOutFile& file : leftOut)
        lines << QFile::decodeName(file.name.c_str()) + QStringLiteral(": ") +
                     QString::fromStdString(file.reason);
    QMessageBox* box = NonModalBox(
        window, QMessageBox::Information,
        leftOut.size() == 1
            ? QStringLiteral("One file was left out of the print.")
            : QStringLiteral("%1 files were left out of the print.").arg(leftOut.size()),
        lines.join(u'\n'), "LeftOutReport");
    box->setTextFormat(Qt::PlainText);
    box->addButton(QMessageBox::Close);
    box->show();
    return box;
}

QMessageBox* ShowPdfNotice(QWidget* window, const QString& pdf) {
    QMessageBox* box = NonModalBox(window, QMessageBox::Information,
                                   QStringLiteral("The PDF is written."), pdf, "PdfNotice");
    QPushButton* open = box->addButton(QStringLiteral("&Open"), QMessageBox::AcceptRole);
    QPushButton* folder =
        box->addButton(QStringLiteral("Show in &folder"), QMessageBox::ActionRole);
    box->addButton(QMessageBox::Close);
    // Each lambda keeps its own copy of the path, and the box is the connection's context, so the
    // connections end when the box is deleted.
    QObject::connect(open, &QPushButton::clicked, box, [pdf] { OpenOnDesktop(pdf); });
    QObject::connect(folder, &QPushButton::clicked, box,
                     [pdf] { OpenOnDesktop(QFileInfo(pdf).absolutePath()); });
    box->show();
    return box;
}
