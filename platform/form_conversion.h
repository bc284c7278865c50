#pragma once
// Converts a binary form (resource header + TPF0 stream, or a bare TPF0
// stream) into its text form, lines ended by CR LF. Anything else, and any
// damaged input, raises StreamError.
#include <istream>
#include <ostream>
#include <string>

void ConvertFormToText(std::istream& in, std::ostream& out);
std::string ConvertFormBytesToText(const std::string& bytes);
