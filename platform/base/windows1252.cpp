/*
 * Converts Windows-1252 bytes to UTF-8 one byte at a time. Each byte becomes a UTF-16 code, and
 * each code becomes one to three UTF-8 bytes.
 */
#include "platform/base/windows1252.h"

#include <array>
#include <cstdint>

namespace {

// 0x80..0x9F of Windows-1252; the holes of the code page map to themselves.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes outside 0x80..0x9F are their own code point, as in Latin-1.
char16_t CodeOf(unsigned char b) {
    return b >= 0x80 && b <= 0x9F ? High[b - 0x80] : b;
}

}  // namespace

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string text;
    // Each input byte yields at least one output byte.
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const std::uint32_t code = CodeOf(static_cast<unsigned char>(c));
        // Example: 0xE9 is below 0x800 and becomes 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}
