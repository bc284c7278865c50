#pragma once
// Windows-1252, the text of old files: one byte one character, 0x80..0x9F
// by the code page's table (its holes stay as they are), the rest as Latin-1.
#include <string>
#include <string_view>

std::string Windows1252ToUtf8(std::string_view bytes);
