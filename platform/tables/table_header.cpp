/*
 * Reads the first bytes of a table file within bounds: single bytes and little-endian words, and
 * text pieces cut at both a given end and the buffer's end. RaiseDamagedTable gives every failed
 * header check one message.
 */
#include <algorithm>

#include "platform/base/errors.h"
#include "platform/tables/table_reading.h"

std::uint8_t TableHeader::U8(std::size_t at) const {
    return at < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at]) : 0;
}

std::uint16_t TableHeader::U16(std::size_t at) const {
    // Low byte first, so bytes 0x34, 0x12 give 0x1234; a word at the last byte gets 0 as its high
    // byte.
    return static_cast<std::uint16_t>(U8(at) | (U8(at + 1) << 8));
}

std::string TableHeader::Text(std::size_t at, std::size_t end) const {
    end = std::min(end, bytes_.size());
    if (at >= end)
        return {};
    // With no zero byte, find gives npos, so the min cuts the text at end.
    const std::size_t zero = bytes_.find('\0', at);
    return bytes_.substr(at, std::min(zero, end) - at);
}

bool TableHeader::ZeroTerminated(std::size_t at, std::size_t end, std::string& text,
                                 std::size_t& next) const {
    if (end > bytes_.size())
        end = bytes_.size();
    for (std::size_t i = at; i < end; ++i) {
        if (bytes_[i] != '\0')
            continue;
        text.assign(bytes_, at, i - at);
        next = i + 1;
        return true;
    }
    return false;
}

void RaiseDamagedTable(const std::string& name) {
    throw PlatformError(FormatMessage("%s: damaged table header", name));
}
