#pragma once
// --pages: which pages of the running count of a whole run are written.
#include <optional>
#include <string>

struct PageRange {
    int first = 1;
    int last = 0;  // 0: to the end
    bool Contains(int page) const { return page >= first && (last == 0 || page <= last); }
    // As the print scheduler writes it ("2-5", "7-").
    std::string Text() const;
};

// "3", "2-5" or "7-"; nothing when the text is none of these.
std::optional<PageRange> ParsePageRange(const std::string& text);
