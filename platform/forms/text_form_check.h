#pragma once
// Forms saved as text need no conversion. A form file is text when its first
// word, after an optional UTF-8 byte order mark and white space, is object,
// inherited or inline, in any letter case. A pure function on the file's first
// bytes (TextFormProbeSize of them are enough).
#include <cstddef>
#include <string_view>

constexpr std::size_t TextFormProbeSize = 4096;

bool IsTextForm(std::string_view bytes);
