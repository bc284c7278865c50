/*
 * Counts what reaches the target buffer against the limit. Single characters pass only while the
 * count is below the limit, blocks are cut to the room left, and either kind of excess sets the
 * overflow flag; returning eof makes the stream go bad.
 */
#include "platform/forms/bounded_output.h"

#include <algorithm>

BoundedOutput::int_type BoundedOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    if (written_ >= limit_) {
        overflowed_ = true;
        return traits_type::eof();
    }
    if (traits_type::eq_int_type(target_->sputc(traits_type::to_char_type(c)), traits_type::eof()))
        return traits_type::eof();
    ++written_;
    return c;
}

std::streamsize BoundedOutput::xsputn(const char* text, std::streamsize count) {
    if (count <= 0)
        return 0;
    // The part that fits is written, so the output ends exactly at the limit.
    const std::size_t room = limit_ - written_;
    const std::size_t wanted = static_cast<std::size_t>(count);
    if (wanted > room)
        overflowed_ = true;
    const std::streamsize put =
        target_->sputn(text, static_cast<std::streamsize>(std::min(wanted, room)));
    // Counts only what the target accepted, which can be less than was asked.
    written_ += static_cast<std::size_t>(put);
    return put;
}

int BoundedOutput::sync() {
    return target_->pubsync();
}
