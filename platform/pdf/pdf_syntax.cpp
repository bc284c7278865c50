/*
 * Formats the pieces of PDF syntax that the writer assembles by hand: integers, fixed-point
 * numbers, references, names, text strings and dates. Each is appended to a std::string or
 * returned as one. Integers go through std::to_chars and decimals are built digit by digit, so
 * neither depends on the locale.
 */
#include "platform/pdf/pdf_syntax.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// These powers limit decimals to the range 0 to 6 in AppendScaled and AppendNumber.
constexpr std::int64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

}  // namespace

void AppendInteger(std::string& out, std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void AppendScaled(std::string& out, std::int64_t scaled, int decimals) {
    // Written backwards into a buffer and appended at once: a move between
    // two glyphs is one of these.
    char text[32];
    char* p = text + sizeof text;
    const bool negative = scaled < 0;
    // 0 minus the unsigned value negates without overflow, so INT64_MIN still prints.
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    // Example: scaled -12050 with decimals 3 gives unit 1000, fraction 50 and whole part 12. The
    // fraction is trimmed to 5 with 2 decimals and written "05", then come ".", "12" and "-",
    // giving "-12.05". A zero fraction writes no point at all.
    const auto unit = static_cast<std::uint64_t>(kPowersOfTen[decimals]);
    std::uint64_t fraction = magnitude % unit;
    magnitude /= unit;
    if (fraction != 0) {
        while (fraction % 10 == 0) {
            fraction /= 10;
            --decimals;
        }
        // The fraction's digits with its leading zeros.
        for (int i = 0; i < decimals; ++i, fraction /= 10)
            *--p = static_cast<char>('0' + fraction % 10);
        *--p = '.';
    }
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *--p = '-';
    out.append(p, static_cast<std::size_t>(text + sizeof text - p));
}

void AppendNumber(std::string& out, double value, int decimals) {
    // 700.456 with 2 decimals rounds to 70046 and prints "700.46".
    AppendScaled(out, std::llround(value * static_cast<double>(kPowersOfTen[decimals])), decimals);
}

void AppendReference(std::string& out, int number) {
    AppendInteger(out, number);
    out += " 0 R";
}

void AppendHex16(std::string& out, unsigned value) {
    // Always writes four upper-case digits; bits above the low 16 are ignored.
    static constexpr char kHex[] = "0123456789ABCDEF";
    const char digits[4] = {kHex[(value >> 12) & 15], kHex[(value >> 8) & 15],
                            kHex[(value >> 4) & 15], kHex[value & 15]};
    out.append(digits, 4);
}

std::string PdfName(const QByteArray& name) {
    std::string out = "/";
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes outside 0x21 to 0x7E, the delimiters and '#' itself become #XX; for example, "A B"
        // gives "/A#20B".
        const bool plain = u > 0x20 && u < 0x7F &&
                           std::string_view("()<>[]{}/%#").find(c) == std::string_view::npos;
        if (plain) {
            out += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "#%02X", u);
            out += escaped;
        }
    }
    return out;
}

std::string PdfTextString(const QString& text) {
    bool ascii = true;
    // Empty text counts as ASCII and gives "()".
    for (const QChar c : text)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (ascii) {
        std::string out = "(";
        for (const QChar c : text) {
            const char a = static_cast<char>(c.unicode());
            if (a == '(' || a == ')' || a == '\\')
                out += '\\';
            out += a;
        }
        return out + ')';
    }
    // Any other text becomes UTF-16BE hex behind a byte-order mark; for example, "é" gives
    // "<FEFF00E9>".
    std::string out = "<FEFF";
    for (const QChar c : text)  // QString holds UTF-16: surrogate pairs stay pairs
        AppendHex16(out, c.unicode());
    return out + '>';
}

std::string PdfDate(const QDateTime& time) {
    // Minutes from UTC: -330 gives "-05'30'" and 0 gives "Z"; seconds of the offset are dropped.
    const int offset = time.offsetFromUtc() / 60;
    const int hours = std::abs(offset) / 60;
    const int minutes = std::abs(offset) % 60;
    char zone[16];
    if (offset == 0)
        std::snprintf(zone, sizeof zone, "Z");
    else
        std::snprintf(zone, sizeof zone, "%c%02d'%02d'", offset < 0 ? '-' : '+', hours, minutes);
    return "(D:" + time.toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() + zone + ')';
}
