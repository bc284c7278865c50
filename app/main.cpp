#include <QApplication>

#include "app/main_window.h"
#include "platform/interrupt_cleanup.h"
#include "platform/qt_messages.h"

int main(int argc, char** argv) {
    // Qt's own messages stay off the terminal; an interrupted print leaves
    // no half-written PDF behind.
    InstallQtMessageHandler();
    InstallInterruptCleanup();
    QApplication app(argc, argv);
    TForm1 window;
    Form1 = &window;
    window.show();
    return app.exec();
}
