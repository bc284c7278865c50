/*
 * Gives the fuzz targets a private temporary folder, reads and writes of whole files inside it,
 * and one offscreen Qt application. FuzzFolder makes the folder at its first call and registers
 * its removal at exit. StartFuzzQt calls FuzzFolder first, so that Qt's settings and runtime
 * folders lie inside it. Any failure ends the run through FuzzFault.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

const std::string& FuzzFolder() {
    // Never deleted, so the exit handler can still reach it.
    static QTemporaryDir* const dir = new QTemporaryDir(QDir::tempPath() + "/qor-fuzz-XXXXXX");
    static const std::string path = [] {
        if (!dir->isValid())
            FuzzFault("cannot make the private folder");
        // Removed at exit, also when the run ends by a fault.
        std::atexit([] { dir->remove(); });
        return dir->path().toStdString();
    }();
    return path;
}

void WriteFuzzFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close, so a failure while flushing the bytes also counts.
    if (!out)
        FuzzFault("cannot write a file of the private folder");
}

std::string ReadFuzzFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        FuzzFault("cannot read a file of the private folder");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void StartFuzzQt() {
    // A second call keeps the application that is already there.
    if (QApplication::instance())
        return;
    const QString folder = QString::fromStdString(FuzzFolder());
    QDir().mkpath(folder + "/config");
    QDir().mkpath(folder + "/runtime");
    // Qt expects the runtime folder to be open to its owner only.
    QFile::setPermissions(folder + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Set before the application is made, because it reads them when it starts.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").toLocal8Bit().constData(), 1);
    setenv("XDG_RUNTIME_DIR", (folder + "/runtime").toLocal8Bit().constData(), 1);
    // Lives for the whole run; the arguments must outlive it.
    static int argc = 1;
    static char name[] = "qor-fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void FuzzFault(const char* what) {
    std::fprintf(stderr, "fuzz fault: %s\n", what);
    std::abort();
}
