#include "engine/print_job.h"

#include "platform/base/ini_file.h"
#include "platform/base/short_text.h"

PrintJobRecord PrintJob;

namespace {

// Length of the line break at `at`: 2 for CR LF, 1 for a lone CR or LF, 0 for none.
std::size_t BreakLength(const std::string& bytes, std::size_t at) {
    if (bytes[at] == '\n')
        return 1;
    if (bytes[at] != '\r')
        return 0;
    return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
}

}  // namespace

void LineBuffer::LoadFromBytes(const std::string& bytes) {
    // The lines are counted first, so a big file's list is allocated once, to size.
    std::size_t count = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = BreakLength(bytes, i);
        i += length > 0 ? length : 1;
        if (length > 0) {
            ++count;
            start = i;
        }
    }
    if (start < bytes.size())
        ++count;
    lines_.clear();
    lines_.shrink_to_fit();
    lines_.reserve(count);

    start = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = BreakLength(bytes, i);
        if (length == 0) {
            ++i;
            continue;
        }
        lines_.emplace_back(bytes, start, i - start);
        i += length;
        start = i;
    }
    if (start < bytes.size())
        lines_.emplace_back(bytes, start);
}

void LineBuffer::Append(const std::string& text) {
    lines_.push_back(text);
}

void LineBuffer::Replace(int index, const std::string& text) {
    lines_.at(static_cast<std::size_t>(index)) = text;
}

void WorkList::Add(const std::string& text) {
    items_.push_back(ShortText(text));
}

void PrintJobRecord::Reset() {
    // A fresh record, so a field added later cannot carry over from one command to the next.
    *this = PrintJobRecord();
}
