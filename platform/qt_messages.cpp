/*
 * Qt's messages go through a handler that keeps the latest warning, critical or fatal text under a
 * mutex until TakeQtWarning hands it out once; they reach standard error only when QOR_DEBUG is
 * non-empty, and a fatal message aborts.
 */
#include "platform/qt_messages.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <QString>
#include <QtGlobal>

namespace {

// Qt may speak from a thread of its own.
std::mutex Guard;
std::string LastWarning;

void KeepMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        const std::lock_guard<std::mutex> lock(Guard);
        LastWarning = message.toStdString();
    }
    if (!qEnvironmentVariableIsEmpty("QOR_DEBUG"))
        std::fprintf(stderr, "qt: %s\n", message.toLocal8Bit().constData());
    if (type == QtFatalMsg)
        std::abort();
}

}  // namespace

void InstallQtMessageHandler() {
    qInstallMessageHandler(KeepMessage);
}

std::string TakeQtWarning() {
    std::string warning;
    const std::lock_guard<std::mutex> lock(Guard);
    // Swapping leaves the kept warning empty, so a second call returns empty unless Qt warned
    // again in between.
    warning.swap(LastWarning);
    return warning;
}
