#pragma once
// Converts a binary form (resource header + TPF0 stream, or a bare TPF0
// stream) into its text form, lines ended by CR LF. Anything else, and any
// damaged input, raises StreamError.
#include <istream>
#include <ostream>
#include <string>

void ConvertFormToText(std::istream& in, std::ostream& out);
std::string ConvertFormBytesToText(const std::string& bytes);

// Either conversion refuses, with StreamError, a text of more than 16 times
// its form's size (plus 64 KiB): a real form's text is about twice its size.
//
// The conversion for printing: a text longer than `printable` characters
// cannot be printed, so the conversion stops, without error, as soon as the
// text passes that length, and returns true. The output then holds the first
// printable + 1 characters of the text.
bool ConvertFormToPrintableText(std::istream& in, std::ostream& out, std::size_t printable);
