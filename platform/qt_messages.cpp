#include "platform/qt_messages.h"

#include <cstdio>
#include <cstdlib>

#include <QString>
#include <QtGlobal>

namespace {

std::string LastWarning;

void KeepMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        LastWarning = message.toStdString();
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
    warning.swap(LastWarning);
    return warning;
}
