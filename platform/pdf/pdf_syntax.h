#pragma once
// The small pieces of PDF syntax the document writer is made of: numbers as
// short as they can be written, names, text strings and dates.
#include <cstdint>
#include <string>

#include <QByteArray>
#include <QDateTime>
#include <QString>

// `scaled` / 10^decimals, without trailing zeros ("12.5", "-3", "0.25").
void AppendScaled(std::string& out, std::int64_t scaled, int decimals);
// `value` rounded to `decimals` places and written as short as it goes.
void AppendNumber(std::string& out, double value, int decimals = 3);
void AppendInteger(std::string& out, std::int64_t value);
// A reference to object `number` ("12 0 R").
void AppendReference(std::string& out, int number);
// Four upper-case hex digits.
void AppendHex16(std::string& out, unsigned value);

// A name object ("/LiberationSerif"): characters outside the printable
// ASCII range and the delimiters are written as #xx.
std::string PdfName(const QByteArray& name);
// A text string: a literal in parentheses when the text is plain ASCII,
// else UTF-16BE with a byte-order mark in hex.
std::string PdfTextString(const QString& text);
// A date string, "(D:20261213045832+01'00')".
std::string PdfDate(const QDateTime& time);
