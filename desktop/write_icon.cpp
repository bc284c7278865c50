// Writes the program's picture as a PNG of the given size, for the icon
// theme: write_icon SIZE FILE. Run by the build.
#include <cstdlib>
#include <iostream>

#include <QGuiApplication>

#include "app/window_pictures.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: write_icon SIZE FILE\n";
        return 2;
    }
    const int size = std::atoi(argv[1]);
    QGuiApplication app(argc, argv);
    if (size <= 0 || !ProgramPicture(size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::cerr << "write_icon: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
