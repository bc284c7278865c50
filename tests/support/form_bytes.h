#pragma once
// Pieces of binary form files, for tests that build their own forms.
#include <cstdint>
#include <string>
#include <string_view>

// One length byte, then the text.
inline std::string Short(std::string_view text) {
    return static_cast<char>(text.size()) + std::string(text);
}

inline std::string UInt32(std::uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
}

// The 16-bit resource header in front of a stream: RCDATA, a name, flags and
// the stream's size (its real size unless one is given).
inline std::string WithHeader(const std::string& stream, std::string_view name = "TFORM1",
                              std::uint32_t size = UINT32_MAX) {
    if (size == UINT32_MAX)
        size = static_cast<std::uint32_t>(stream.size());
    return std::string("\xFF\x0A\x00", 3) + std::string(name) + '\0' + "\x30\x10" + UInt32(size) +
           stream;
}
