#include "engine/print_job.h"

#include "platform/base/ini_file.h"
#include "platform/base/short_text.h"

PrintJobRecord PrintJob;

void LineBuffer::LoadFromBytes(const std::string& bytes) {
    lines_.clear();
    std::size_t start = 0;
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines_.push_back(ShortText(std::string_view(bytes).substr(start, i - start)));
            i += (c == '\r' && i + 1 < size && bytes[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < size)
        lines_.push_back(ShortText(std::string_view(bytes).substr(start)));
}

void LineBuffer::Append(const std::string& text) {
    lines_.push_back(ShortText(text));
}

void LineBuffer::Replace(int index, const std::string& text) {
    lines_.at(static_cast<std::size_t>(index)) = ShortText(text);
}

void WorkList::Add(const std::string& text) {
    items_.push_back(ShortText(text));
}

void PrintJobRecord::Reset() {
    // A fresh record, so a field added later cannot carry over from one command to the next.
    *this = PrintJobRecord();
}
