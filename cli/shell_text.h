#pragma once
// The program's texts are UTF-8, the shell's are in the local encoding:
// qor-print converts file names coming in and texts going out.
#include <string>

#include <QFile>
#include <QString>

#include "platform/base/file_names.h"

// A name on the command line is the file system's own: its bytes are kept,
// so it comes back to the same file.
inline std::string FromShell(const std::string& argument) {
    return argument;
}

// A text for the terminal: bytes that are no UTF-8 shown as the replacement
// character, and control characters (a name may hold ESC or BEL) escaped,
// so that nothing printed can steer the terminal.
inline std::string ForShell(const std::string& text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    QString shown;
    for (const char32_t code : QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4()) {
        if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0)) {
            shown += QStringLiteral("\\x");
            shown += QLatin1Char(Hex[code >> 4 & 0xF]);
            shown += QLatin1Char(Hex[code & 0xF]);
        } else {
            shown += QString::fromUcs4(&code, 1);
        }
    }
    return shown.toLocal8Bit().toStdString();
}
