#pragma once
// How single values of a binary form are written in its text form: numbers,
// quoted strings and hex data.
#include <string>
#include <string_view>

// The short float style: up to 15 significant digits, no trailing zeros, and
// exponent form ("9.99999974737875E-5", "1E30") for very small or large values.
std::string FormFloatText(long double value);

// A 10-byte x87 extended value as stored in the form (little-endian).
long double ExtendedValue(std::string_view tenBytes);

// An 8-bit string: printable characters and bytes 128-255 inside quotes,
// control characters and the apostrophe as #n outside them.
std::string QuotedAnsiText(std::string_view bytes);

// A Unicode string: printable ASCII inside quotes, everything else as #code point.
std::string QuotedUnicodeText(std::u32string_view codes);

// UTF-16LE units combined into code points; a lone surrogate stays as it is.
std::u32string DecodeUtf16(std::string_view bytes);
// UTF-8 decoded to code points; each byte of a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view bytes);

// Upper-case hex, two digits per byte, no separators.
std::string HexText(std::string_view bytes);
