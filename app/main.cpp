#include <QApplication>

#include "app/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TForm1 window;
    Form1 = &window;
    window.show();
    return app.exec();
}
