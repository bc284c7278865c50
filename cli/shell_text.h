#pragma once
// The program's texts are Windows-1252 bytes, the shell's are in the local
// encoding: qor-print converts file names coming in and texts going out.
#include <string>

#include <QString>

#include "platform/file_names.h"
#include "platform/windows1252.h"

inline std::string FromShell(const std::string& argument) {
    return PathToName(QString::fromLocal8Bit(argument.c_str()));
}

inline std::string ForShell(const std::string& text) {
    return DecodeWindows1252(text).toLocal8Bit().toStdString();
}
