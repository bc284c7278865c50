/*
 * Opens a path with the desktop's program by running xdg-open in the background. A missing
 * xdg-open is reported at once and gives false. Otherwise true comes back as soon as the process
 * is started. A failed start, a crash or a nonzero exit is reported later from the process's
 * signals. The process is parented to the application and deletes itself once it has ended.
 */
#include "app/desktop_opener.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include "app/message_boxes.h"

namespace {

void ReportNotOpened(const QString& path) {
    ShowWindowMessage("The desktop could not open " + path.toStdString() + ".");
}

}  // namespace

bool OpenOnDesktop(const QString& path) {
    // QDesktopServices answers "opened" once xdg-open starts, even when it
    // then finds no program; its exit status is the real answer.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        ReportNotOpened(path);
        return false;
    }
    // The application, not a window, owns the process, so it lives on after the box that asked for
    // it closes.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({path});
    // Output is discarded; only the exit status is read.
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, path](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             ReportNotOpened(path);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, path](QProcess::ProcessError error) {
                         // A crash also ends in finished, which reports it and deletes the process
                         // there. Only a failed start never reaches finished, so only that error
                         // is handled here.
                         if (error != QProcess::FailedToStart)
                             return;
                         ReportNotOpened(path);
                         process->deleteLater();
                     });
    process->start();
    return true;
}
