#include "platform/base/text_probe.h"

namespace {

// Tabs, line and page breaks, and the old end-of-file mark belong in a text.
bool IsTextControl(unsigned char b) {
    return b == '\t' || b == '\n' || b == '\r' || b == '\f' || b == 0x1A;
}

}  // namespace

std::optional<std::string> NotTextReason(std::string_view bytes) {
    bytes = bytes.substr(0, TextProbeSize);
    std::size_t controls = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0)
            return "not a text file (it holds NUL bytes)";
        if ((b < 0x20 || b == 0x7F) && !IsTextControl(b))
            ++controls;
    }
    if (controls * 2 > bytes.size())
        return "not a text file (mostly control characters)";
    return std::nullopt;
}
