#pragma once
// The program's texts are UTF-8, the shell's are in the local encoding:
// qor-print converts file names coming in and texts going out.
#include <string>

#include <QFile>
#include <QString>

#include "platform/base/file_names.h"

// A name on the command line is the file system's own: decoded as the file
// system decodes names, so it comes back to the same file.
inline std::string FromShell(const std::string& argument) {
    return PathToName(QFile::decodeName(argument.c_str()));
}

inline std::string ForShell(const std::string& text) {
    return QString::fromStdString(text).toLocal8Bit().toStdString();
}
