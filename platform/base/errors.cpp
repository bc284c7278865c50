/*
 * Builds printf-style message text, measuring the result first so the string is sized exactly, and
 * throws I/O failures as PlatformError.
 */
#include "platform/base/errors.h"

#include <cstdio>

std::string FormatMessage(const char* format, const std::string& value) {
    const int size = std::snprintf(nullptr, 0, format, value.c_str());
    // A negative count from a failed format leaves the text empty.
    std::string text(size > 0 ? size : 0, '\0');
    std::snprintf(text.data(), text.size() + 1, format, value.c_str());
    return text;
}

std::string FormatMessage(const char* format, long long value) {
    std::string fmt(format);
    // Only the first "%d" is widened, to match the long long argument.
    if (auto pos = fmt.find("%d"); pos != std::string::npos)
        fmt.replace(pos, 2, "%lld");
    const int size = std::snprintf(nullptr, 0, fmt.c_str(), value);
    std::string text(size > 0 ? size : 0, '\0');
    std::snprintf(text.data(), text.size() + 1, fmt.c_str(), value);
    return text;
}

// Code 5 gives "I/O error 5", with the detail beside it.
void RaiseIOError(int code, const std::string& detail) {
    throw PlatformError(FormatMessage("I/O error %d", code), detail);
}
