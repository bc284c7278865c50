#pragma once
// The line tests of the file printers: a line is examined as written (L) and
// upper-cased (U); a text is contained when a case-sensitive search finds it.
#include <string>
#include <string_view>

inline bool Contains(std::string_view line, std::string_view text) {
    return line.find(text) != std::string_view::npos;
}

// One-based position of the first occurrence, 0 when there is none.
inline std::size_t PositionOf(std::string_view line, std::string_view text) {
    const auto found = line.find(text);
    return found == std::string_view::npos ? 0 : found + 1;
}

// The word found at one-based position `pos` with `length` letters opens a
// section: it starts the line, or follows a blank and is followed by a blank
// or ends the line. A tab is no blank.
inline bool OpensSection(std::string_view line, std::size_t pos, std::size_t length) {
    if (pos == 1)
        return true;
    if (pos == 0 || line[pos - 2] != ' ')
        return false;
    const std::size_t after = pos + length;  // one-based position right after the word
    if (after - 1 == line.size())
        return true;
    return after <= line.size() && line[after - 1] == ' ';
}
