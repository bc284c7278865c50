/*
 * Stream buffers that take over std::cerr and std::cout on construction and put the previous
 * buffers back on destruction. StandardErrorLines forwards every character to the old buffer and
 * records whether the last one was a newline, which StartLine relies on. CheckedStandardOutput
 * gathers output in its own buffer and writes it with write(2), keeping the first error it meets;
 * Failure flushes first and then reports it.
 */
#include "cli/standard_streams.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

#include <unistd.h>

StandardErrorLines::StandardErrorLines() : target_(std::cerr.rdbuf(this)) {}

StandardErrorLines::~StandardErrorLines() {
    std::cerr.rdbuf(target_);
}

void StandardErrorLines::StartLine() {
    if (!atLineStart_)
        std::cerr << '\n';
}

StandardErrorLines::int_type StandardErrorLines::overflow(int_type c) {
    // An eof here is a flush request rather than a character, so the line state is left alone.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    atLineStart_ = traits_type::to_char_type(c) == '\n';
    return target_->sputc(traits_type::to_char_type(c));
}

std::streamsize StandardErrorLines::xsputn(const char* text, std::streamsize count) {
    // An empty write leaves the line state as it was.
    if (count > 0)
        atLineStart_ = text[count - 1] == '\n';
    return target_->sputn(text, count);
}

int StandardErrorLines::sync() {
    return target_->pubsync();
}

CheckedStandardOutput::CheckedStandardOutput() : saved_(std::cout.rdbuf(this)) {
    // With SIGPIPE ignored, writing to a closed pipe fails with EPIPE instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    setp(buffer_, buffer_ + sizeof buffer_);
}

CheckedStandardOutput::~CheckedStandardOutput() {
    WritePending();
    std::cout.rdbuf(saved_);
}

std::optional<std::string> CheckedStandardOutput::Failure() {
    WritePending();
    if (error_ == 0)
        return std::nullopt;
    return std::string(std::strerror(error_));
}

CheckedStandardOutput::int_type CheckedStandardOutput::overflow(int_type c) {
    if (!WritePending())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int CheckedStandardOutput::sync() {
    return WritePending() ? 0 : -1;
}

bool CheckedStandardOutput::WritePending() {
    const char* data = pbase();
    std::size_t size = static_cast<std::size_t>(pptr() - pbase());
    // The put area is reset before writing, so after an error later output is dropped. Once error_
    // is set, no further write is attempted.
    setp(buffer_, buffer_ + sizeof buffer_);
    while (error_ == 0 && size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            error_ = written < 0 ? errno : EIO;
        else {
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }
    return error_ == 0;
}
