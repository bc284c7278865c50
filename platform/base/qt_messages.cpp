/*
 * Sends every Qt message through KeepMessage, which writes it to standard error only when
 * QOR_DEBUG is non-empty.
 */
#include "platform/base/qt_messages.h"

#include <cstdio>
#include <cstdlib>

#include <QString>
#include <QtGlobal>

namespace {

void KeepMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (!qEnvironmentVariableIsEmpty("QOR_DEBUG"))
        std::fprintf(stderr, "qt: %s\n", message.toLocal8Bit().constData());
    // A fatal message still ends the program, whatever QOR_DEBUG says.
    if (type == QtFatalMsg)
        std::abort();
}

}  // namespace

void InstallQtMessageHandler() {
    qInstallMessageHandler(KeepMessage);
}
