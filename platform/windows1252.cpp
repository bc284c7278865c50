/*
 * Converts between Windows-1252 bytes and QString, one character per byte. Only 0x80..0x9F differ
 * from Latin-1, so both directions look up the High table there and pass every other code through
 * unchanged.
 */
#include "platform/windows1252.h"

#include <array>

namespace {

// 0x80..0x9F of Windows-1252; 0 where the code page leaves a hole.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString DecodeWindows1252(const std::string& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        char16_t u = b;
        // A byte at a hole decodes to the control character of the same number, which
        // EncodeWindows1252 turns back into that byte.
        if (b >= 0x80 && b <= 0x9F && High[b - 0x80] != 0)
            u = High[b - 0x80];
        text.append(QChar(u));
    }
    return text;
}

std::string EncodeWindows1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // ASCII and 0xA0..0xFF have the same code in both sets.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.push_back(static_cast<char>(u));
            continue;
        }
        char out = '?';
        // The byte comes from the table position, so U+20AC at index 0 becomes 0x80; characters
        // not found stay "?".
        for (std::size_t i = 0; i < High.size(); ++i)
            if (High[i] == u && u != 0)
                out = static_cast<char>(0x80 + i);
        if (u >= 0x80 && u <= 0x9F)
            out = static_cast<char>(u);  // holes map to themselves
        bytes.push_back(out);
    }
    return bytes;
}
