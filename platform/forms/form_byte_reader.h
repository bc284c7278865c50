#pragma once
// A reader over the bytes of a binary form. Every read checks the bytes that
// remain first, so a damaged length or a cut-off file ends in a StreamError
// and never in a read past the end or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <string_view>

class FormByteReader {
  public:
    explicit FormByteReader(std::string_view bytes) : bytes_(bytes) {}

    std::size_t Remaining() const { return bytes_.size() - pos_; }
    std::size_t Position() const { return pos_; }

    std::uint8_t PeekByte() const;
    std::uint8_t ReadByte();
    std::uint16_t ReadUInt16();
    std::uint32_t ReadUInt32();
    std::uint64_t ReadUInt64();
    // A view of the next count bytes; count is checked before anything is made of it.
    std::string_view ReadBytes(std::uint64_t count);
    // One length byte, then that many bytes.
    std::string_view ReadShortString();

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};
