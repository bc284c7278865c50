#pragma once
// The program's failures. Every platform failure carries the program's own
// message text; the one guard around each event handler shows it.
#include <stdexcept>
#include <string>
#include <utility>

// A failure of a platform service: "Cannot open file %s", "Text greater than 32K",
// "I/O error %d", "Printing in progress", "Unable to write to %s", table errors.
// Some carry a second line, the detail: which file or queue failed and why.
class PlatformError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    PlatformError(const std::string& message, std::string detail)
        : std::runtime_error(message), detail_(std::move(detail)) {}

    const std::string& Detail() const { return detail_; }

  private:
    std::string detail_;
};

// A failure of the form conversion streams; the form printer catches these.
// The reason says what failed in a few words ("not a form file", "damaged at
// byte 812") for the line that names the form.
class StreamError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    StreamError(const std::string& message, std::string reason)
        : std::runtime_error(message), reason_(std::move(reason)) {}

    const std::string& Reason() const { return reason_; }

  private:
    std::string reason_;
};

// printf-style formatting of a message text (only %s and %d are used).
std::string FormatMessage(const char* format, const std::string& value);
std::string FormatMessage(const char* format, long long value);

// The input/output error of the printer channel and the print destinations,
// with the detail that explains it, when there is one.
[[noreturn]] void RaiseIOError(int code, const std::string& detail = {});
