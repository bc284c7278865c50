/*
 * Turns a source file's bytes into UTF-8 text. DetectSourceEncoding picks the encoding, and
 * IsValidUtf8 is the strict check both it and the decoder rely on. DecodeSourceText either hands
 * the text to the legacy code page or repairs a UTF-8 file byte by byte.
 */
#include "platform/base/source_encoding.h"

#include "platform/base/code_page.h"
#include "platform/base/windows1252.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

// Walks one sequence at a time and returns false at the first bad one. Empty input counts as
// valid.
bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // The second byte's range rules out overlong forms, surrogates and
        // code points above U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the input is invalid. This check also makes the read of
        // bytes[i + 1] below stay in range.
        if (bytes.size() - i < length)
            return false;
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high)
            return false;
        // The second byte was already range-checked, so only the bytes after it need to be
        // continuation bytes.
        for (std::size_t k = 2; k < length; ++k)
            if (!IsContinuation(static_cast<unsigned char>(bytes[i + k])))
                return false;
        i += length;
    }
    return true;
}

// A file of ASCII bytes only is reported as Windows-1252. Its bytes read the same under either
// encoding.
SourceEncoding DetectSourceEncoding(std::string_view bytes) {
    if (bytes.starts_with(ByteOrderMark))
        return SourceEncoding::Utf8;
    bool high = false;
    for (const char c : bytes)
        high = high || static_cast<unsigned char>(c) > 127;
    return high && IsValidUtf8(bytes) ? SourceEncoding::Utf8 : SourceEncoding::Windows1252;
}

std::string DecodeSourceText(std::string_view bytes) {
    if (DetectSourceEncoding(bytes) == SourceEncoding::Windows1252)
        return LegacyToUtf8(bytes);
    // The byte order mark is stripped only here, on the UTF-8 path. A marked file that fails
    // validation falls through to the byte-by-byte repair below.
    if (bytes.starts_with(ByteOrderMark))
        bytes.remove_prefix(ByteOrderMark.size());
    // A file marked UTF-8 may still hold bytes that are not: each such byte
    // is read as Windows-1252, so nothing is lost and the text stays valid.
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // Lead bytes 0x80 to 0xC1 keep length 1. They then fail validation and are decoded as
        // single Windows-1252 bytes.
        if (lead >= 0xC2)
            length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // Example: for "caf\xE9", 0xE9 claims 3 bytes but only 1 remains, so it becomes U+00E9 by
        // Windows-1252.
        if (lead >= 0x80 && i + length <= bytes.size() && IsValidUtf8(bytes.substr(i, length))) {
            text.append(bytes.substr(i, length));
        } else if (lead >= 0x80) {
            text += Windows1252ToUtf8(bytes.substr(i, 1));
            length = 1;
        } else {
            text += static_cast<char>(lead);
            length = 1;
        }
        i += length;
    }
    return text;
}
