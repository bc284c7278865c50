#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTimer>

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
    // Files named on the command line (the desktop's "Open with") print as
    // if chosen in the file dialog, once the window is up. Names are the
    // file system's own bytes.
    QStringList files;
    for (int i = 1; i < argc; ++i)
        files << QFile::decodeName(argv[i]);
    if (!files.isEmpty())
        QTimer::singleShot(0, &window, [&window, files] { window.PrintFiles(files); });
    return app.exec();
}
