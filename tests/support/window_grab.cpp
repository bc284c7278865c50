// Shows the window and writes what it looks like, for the tests that run it
// under a real X server, window manager and desktop theme:
//   window_grab panels FILE   the window with its options panel, above it with
//                             its progress panel; prints the desktop palette's
//                             window colour and the style, so a test can tell
//                             that a theme was in force
//   window_grab screen FILE [error|help|open]   the whole screen, window-
//                             manager frames included; with an error box, the
//                             help window or the file dialog over the window
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "app/print_dialogs.h"
#include "engine/print_job.h"
#include "platform/base/application.h"

namespace {

QImage BothPanels(TForm1& form) {
    form.Label5->setText("12");
    form.Label6->setText("340");
    form.Label7->setText("7");
    form.FileCountLabel->setText("File 12 of 48");
    form.Edit1->setText("/home/user/SHOP.DPR");
    form.SetGauge(40);
    const QImage options = form.grab().toImage();
    form.Panel1->hide();
    const QImage progress = form.grab().toImage();
    form.Panel1->show();
    QImage both(options.width(), options.height() * 2, options.format());
    QPainter painter(&both);
    painter.drawImage(0, 0, options);
    painter.drawImage(0, options.height(), progress);
    return both;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_grab panels|screen FILE [error]\n");
        return 2;
    }
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qor16"));
    TForm1 form;
    Form1 = &form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    // Grabbed once active, so that the focus ring is in the same state in every run.
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        std::fprintf(stderr, "window_grab: the window did not become active\n");
    if (std::strcmp(argv[1], "panels") == 0) {
        std::printf("window %s\nstyle %s\n",
                    qPrintable(QApplication::palette().color(QPalette::Window).name()),
                    qPrintable(QApplication::style()->name()));
        return BothPanels(form).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    const char* over = argc > 3 ? argv[3] : "";
    if (std::strcmp(over, "error") == 0)
        QTimer::singleShot(0, [] {
            Application.ShowError("Cannot open file SHOP.DPR",
                                  "/home/user/SHOP.DPR: No such file or directory");
        });
    if (std::strcmp(over, "help") == 0)
        QTimer::singleShot(0, [&form] {
            PrintJob.HelpDir = QOR_SOURCE_DIR "/desktop";
            form.BitBtn2Click();
        });
    if (std::strcmp(over, "open") == 0) {
        QDir::setCurrent(QStringLiteral(QOR_SOURCE_DIR "/examples/shop"));
        QTimer::singleShot(0, [&form] { RunOpenDialog1(&form); });
    }
    QTimer::singleShot(1500, [&] {
        QScreen* screen = QGuiApplication::primaryScreen();
        screen->grabWindow(0).save(QString::fromLocal8Bit(argv[2]));
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        app.quit();
    });
    return app.exec();
}
