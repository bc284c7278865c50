#pragma once
// An output that passes text on to another stream's buffer up to a limit:
// the text that still fits is written, then the stream it backs goes bad and
// nothing more is written.
#include <cstddef>
#include <streambuf>

class BoundedOutput : public std::streambuf {
  public:
    BoundedOutput(std::streambuf* target, std::size_t limit) : target_(target), limit_(limit) {}

    // Some text did not fit: the output holds exactly `limit` characters.
    bool Overflowed() const { return overflowed_; }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    std::streambuf* target_;
    std::size_t limit_;
    std::size_t written_ = 0;
    bool overflowed_ = false;
};
