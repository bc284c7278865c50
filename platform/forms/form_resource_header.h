#pragma once
// Finds the object stream of a binary form file: behind a 16-bit resource
// header (first byte 0xFF) or, bare, at the start of the file.
#include <string_view>

// The stream from its "TPF0" signature to the end the header gives (or to the
// end of the file when there is no header). Raises StreamError when the file
// is not a binary form or its header does not fit it.
std::string_view FormStreamOf(std::string_view file);
