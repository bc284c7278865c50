#pragma once
// Files are bytes, one byte one character, in Windows-1252.
#include <string>

#include <QString>

QString DecodeWindows1252(const std::string& bytes);
// Characters outside Windows-1252 become "?".
std::string EncodeWindows1252(const QString& text);
