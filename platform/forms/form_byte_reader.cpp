/*
 * Reads little-endian integers and length-prefixed byte runs from a view. Each read goes through a
 * remaining-bytes check that throws StreamError before the position moves, and the views returned
 * point into the original bytes.
 */
#include "platform/forms/form_byte_reader.h"

#include "platform/base/errors.h"

namespace {

[[noreturn]] void RaiseEndOfData() {
    throw StreamError("Form data ends unexpectedly");
}

}  // namespace

std::uint8_t FormByteReader::PeekByte() const {
    if (Remaining() < 1)
        RaiseEndOfData();
    return static_cast<std::uint8_t>(bytes_[pos_]);
}

std::uint8_t FormByteReader::ReadByte() {
    const std::uint8_t b = PeekByte();
    ++pos_;
    return b;
}

std::uint16_t FormByteReader::ReadUInt16() {
    const std::string_view b = ReadBytes(2);
    // Little-endian: the bytes 0x34 0x12 give 0x1234.
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[0]) |
                                      static_cast<std::uint8_t>(b[1]) << 8);
}

std::uint32_t FormByteReader::ReadUInt32() {
    const std::string_view b = ReadBytes(4);
    std::uint32_t value = 0;
    // Builds from the last byte down, so b[0] ends as the lowest byte.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(b[i]);
    return value;
}

std::uint64_t FormByteReader::ReadUInt64() {
    const std::string_view b = ReadBytes(8);
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(b[i]);
    return value;
}

std::string_view FormByteReader::ReadBytes(std::uint64_t count) {
    // count is 64-bit and is compared before any cast to size_t, so a huge length fails here
    // rather than being truncated.
    if (count > Remaining())
        RaiseEndOfData();
    const std::string_view part = bytes_.substr(pos_, static_cast<std::size_t>(count));
    pos_ += part.size();
    return part;
}

std::string_view FormByteReader::ReadShortString() {
    return ReadBytes(ReadByte());
}
