#include "platform/bounded_output.h"

BoundedOutput::int_type BoundedOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    if (written_ >= limit_)
        return traits_type::eof();
    if (traits_type::eq_int_type(target_->sputc(traits_type::to_char_type(c)), traits_type::eof()))
        return traits_type::eof();
    ++written_;
    return c;
}

std::streamsize BoundedOutput::xsputn(const char* text, std::streamsize count) {
    // A text that does not fit is refused whole, so the output never passes the limit.
    if (count < 0 || static_cast<std::size_t>(count) > limit_ - written_)
        return 0;
    const std::streamsize put = target_->sputn(text, count);
    written_ += static_cast<std::size_t>(put);
    return put;
}

int BoundedOutput::sync() {
    return target_->pubsync();
}
