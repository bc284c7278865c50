#pragma once
// The legacy code page: how the bytes of a file that is not UTF-8 become the
// program's text (UTF-8), for sources, converted forms and the names in
// tables. Windows-1252 unless the user chose another. Every byte gives a
// character: a byte (or pair) the code page leaves unassigned reads as its
// own code point, as Windows-1252's holes do.
#include <optional>
#include <string>
#include <string_view>

// The code page a user's name stands for ("1251", "cp1251", "windows-1251",
// "936", "gbk", "shift_jis", "koi8-r", ...), as its converter is named, or
// nothing when no converter of that name decodes byte-oriented text.
std::optional<std::string> CodePageConverterName(std::string_view name);
// Chooses the code page of the files that follow; false, and no change, when
// the name is unknown. An empty name chooses Windows-1252 again.
bool SetLegacyCodePage(std::string_view name);
// The chosen code page's converter name; "windows-1252" by default.
std::string LegacyCodePageName();
std::string LegacyToUtf8(std::string_view bytes);
