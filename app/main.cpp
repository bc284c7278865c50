#include <QApplication>

#include "app/display_check.h"
#include "app/main_window.h"
#include "platform/base/interrupt_cleanup.h"
#include "platform/base/qt_messages.h"

int main(int argc, char** argv) {
    if (!DisplayNamed()) {
        ReportNoDisplay();
        return 1;
    }
    // Qt's own messages stay off the terminal; an interrupted print leaves
    // no half-written PDF behind.
    InstallQtMessageHandler();
    InstallInterruptCleanup();
    QApplication app(argc, argv);
    // The desktop entry's name, and the window class the desktop matches it by.
    QCoreApplication::setApplicationName(QStringLiteral("qor16"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QOR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("qor16"));
    TForm1 window;
    Form1 = &window;
    window.show();
    return app.exec();
}
