/*
 * Turns single raw values of a binary form into their text spelling. Floats go through snprintf
 * and are then reshaped by FormExponent; a stored 10-byte extended value is first rebuilt by
 * ExtendedValue. Strings are first turned into code points (DecodeUtf8, DecodeUtf16, or each byte
 * as it is for 8-bit strings), and QuoteRuns then splits them into quoted runs and #n codes.
 * Binary data becomes hex, and none of the functions keeps state between calls.
 */
#include "platform/forms/form_value_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr char32_t Replacement = 0xFFFD;

std::uint8_t ByteAt(std::string_view bytes, std::size_t i) {
    return static_cast<std::uint8_t>(bytes[i]);
}

// C's exponent "e-05" / "e+30" becomes the form's "E-5" / "E30".
std::string FormExponent(std::string text) {
    // Traced: "1e-05" gives exponent "-05", sign "-", leading zeros stripped to "5", so "1E-5";
    // "1e+30" gives "1E30"; an exponent of only zeros becomes "0".
    const std::size_t e = text.find('e');
    if (e == std::string::npos)
        return text;
    std::string exponent = text.substr(e + 1);
    std::string sign;
    if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) {
        if (exponent[0] == '-')
            sign = "-";
        exponent.erase(0, 1);
    }
    const std::size_t digits = exponent.find_first_not_of('0');
    exponent = digits == std::string::npos ? "0" : exponent.substr(digits);
    return text.substr(0, e) + "E" + sign + exponent;
}

// Writes runs of quoted and #n characters; isQuoted decides per character.
std::string QuoteRuns(std::u32string_view codes, bool (*isQuoted)(char32_t)) {
    // No character would open a run, so an empty string needs its pair of apostrophes written
    // here.
    if (codes.empty())
        return "''";
    std::string text;
    bool open = false;
    for (const char32_t c : codes) {
        const bool quoted = isQuoted(c);
        // Each switch between quoted and unquoted opens or closes a quote: "a", tab, "b" becomes
        // 'a'#9'b'.
        if (quoted != open) {
            text += '\'';
            open = quoted;
        }
        if (quoted) {
            // For 8-bit strings, codes 128-255 are written back as the raw byte.
            text += static_cast<char>(c);
        } else {
            text += '#';
            text += std::to_string(static_cast<std::uint32_t>(c));
        }
    }
    if (open)
        text += '\'';
    return text;
}

// Length of the UTF-8 sequence led by b, 0 when b cannot lead one.
int Utf8Length(std::uint8_t b) {
    // 0xC0 and 0xC1 could only lead overlong forms, 0xF5 and up would pass U+10FFFF, and
    // continuation bytes 0x80-0xBF lead nothing, so all of these give 0.
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        return 2;
    if (b >= 0xE0 && b <= 0xEF)
        return 3;
    if (b >= 0xF0 && b <= 0xF4)
        return 4;
    return 0;
}

}  // namespace

std::string FormFloatText(long double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Without this, snprintf would write "-0" for negative zero.
    if (value == 0)
        return "0";  // negative zero too
    char buffer[64];
    // %Lg drops trailing zeros and switches to exponent form when the exponent is below -4 or at
    // least 15.
    std::snprintf(buffer, sizeof buffer, "%.15Lg", value);
    return FormExponent(buffer);
}

long double ExtendedValue(std::string_view tenBytes) {
    // Bytes 0-7 are the 64-bit mantissa with its integer bit explicit; bytes 8-9 hold the sign bit
    // and a 15-bit exponent biased by 16383.
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = mantissa << 8 | ByteAt(tenBytes, i);
    const unsigned signAndExponent = ByteAt(tenBytes, 8) | ByteAt(tenBytes, 9) << 8;
    const bool negative = (signAndExponent & 0x8000) != 0;
    const int exponent = static_cast<int>(signAndExponent & 0x7FFF);
    long double value = 0;
    if (exponent == 0x7FFF) {
        // Shifting out the integer bit leaves zero only for infinity; any other fraction at the
        // top exponent is NaN. The sign is applied below, so negative infinity comes out as -INF.
        value = (mantissa << 1) == 0 ? HUGE_VALL : NAN;
    } else if (mantissa != 0) {
        // Denormals (exponent 0) share the smallest normal exponent.
        const int power = (exponent == 0 ? 1 : exponent) - 16383 - 63;
        value = std::ldexp(static_cast<long double>(mantissa), power);
    }
    return negative ? -value : value;
}

std::string QuotedAnsiText(std::string_view bytes) {
    std::u32string codes;
    codes.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        codes += ByteAt(bytes, i);
    // Bytes 128-255 stay raw inside the quotes: they print as the characters they are.
    return QuoteRuns(codes, [](char32_t c) { return c >= 32 && c != '\'' && c != 127; });
}

std::string QuotedUnicodeText(std::u32string_view codes) {
    return QuoteRuns(codes, [](char32_t c) { return c >= 32 && c != '\'' && c < 127; });
}

std::u32string DecodeUtf16(std::string_view bytes) {
    std::u32string codes;
    // An odd last byte is dropped by this division.
    const std::size_t units = bytes.size() / 2;
    codes.reserve(units);
    auto unitAt = [&](std::size_t i) -> char32_t {
        return ByteAt(bytes, 2 * i) | ByteAt(bytes, 2 * i + 1) << 8;
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            const char32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                codes += static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        codes += unit;
    }
    return codes;
}

std::u32string DecodeUtf8(std::string_view bytes) {
    std::u32string codes;
    codes.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = ByteAt(bytes, i);
        const int length = Utf8Length(lead);
        // A byte that cannot lead, or a sequence running past the end, gives U+FFFD, and decoding
        // goes on at the next byte.
        if (length == 0 || i + length > bytes.size()) {
            codes += Replacement;
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length && valid; ++k) {
            const std::uint8_t next = ByteAt(bytes, i + k);
            valid = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // E0 80 80 decodes to 0, below 0x800, so it is rejected as overlong.
        if (valid &&
            (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF))
            valid = false;
        if (!valid) {
            codes += Replacement;
            // Only one byte is skipped, so each continuation byte that follows also becomes
            // U+FFFD, because Utf8Length gives 0 for it.
            ++i;
            continue;
        }
        codes += code;
        i += length;
    }
    return codes;
}

std::string HexText(std::string_view bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // High nibble first: 0x3A gives "3A".
        text += Digits[ByteAt(bytes, i) >> 4];
        text += Digits[ByteAt(bytes, i) & 0x0F];
    }
    return text;
}
