#pragma once
// How a source file's bytes become the program's text (UTF-8). A file that
// starts with the UTF-8 byte order mark, or whose bytes are valid UTF-8 with
// at least one byte above 127, is UTF-8; every other file is in the legacy
// code page (code_page.h), Windows-1252 unless the user chose another.
#include <string>
#include <string_view>

enum class SourceEncoding { Utf8, Windows1252 };

SourceEncoding DetectSourceEncoding(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);
// The file's text in UTF-8, the byte order mark left out.
std::string DecodeSourceText(std::string_view bytes);
