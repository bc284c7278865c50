/*
 * Reads and writes the --pages text: one page, a closed range or an open one, with a last of 0
 * standing for the end.
 */
#include "cli/page_range.h"

#include <charconv>

namespace {

// A page number: digits only, from 1 on.
std::optional<int> PageNumber(const std::string& text) {
    int number = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, number);
    // Trailing characters and zero are refused: "3x" stops before x, so at is not end, and "0" is
    // below 1.
    if (text.empty() || error != std::errc() || at != end || number < 1 || text[0] == '+')
        return std::nullopt;
    return number;
}

}  // namespace

std::string PageRange::Text() const {
    if (last == first)
        return std::to_string(first);
    return std::to_string(first) + "-" + (last == 0 ? std::string() : std::to_string(last));
}

std::optional<PageRange> ParsePageRange(const std::string& text) {
    const auto dash = text.find('-');
    // With no dash, substr takes the whole text; "-4" leaves an empty first part, which fails.
    const auto first = PageNumber(text.substr(0, dash));
    if (!first)
        return std::nullopt;
    if (dash == std::string::npos)
        return PageRange{*first, *first};
    if (dash + 1 == text.size())
        return PageRange{*first, 0};
    const auto last = PageNumber(text.substr(dash + 1));
    // "5-2" is refused, and in "2-3-4" the second part "3-4" fails the check on trailing
    // characters.
    if (!last || *last < *first)
        return std::nullopt;
    return PageRange{*first, *last};
}
