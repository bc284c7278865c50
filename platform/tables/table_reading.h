#pragma once
// The parts of the table reader: the header bytes of a table file, the two
// format readers and the one mapping of their native field types onto the
// listing's type codes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/tables/tables.h"

// The first bytes of a table file. Both formats keep their header length in a
// 16-bit word, so the first 64 KiB always hold a whole header; nothing more
// is read, whatever the file's size.
class TableHeader {
  public:
    static constexpr std::size_t MaxBytes = 0x10000;

    explicit TableHeader(std::string bytes) : bytes_(std::move(bytes)) {}
    // The bytes read: the whole file when it is shorter than MaxBytes.
    std::size_t Size() const { return bytes_.size(); }
    // Little-endian values; bytes past the end read as 0 (callers check the
    // size first, this only keeps a slip from reading outside the buffer).
    std::uint8_t U8(std::size_t at) const;
    std::uint16_t U16(std::size_t at) const;
    // The text from `at` up to a zero byte or `end`, whichever comes first.
    std::string Text(std::size_t at, std::size_t end) const;
    // The zero-terminated text starting at `at` and ending before `end`, and
    // the position after its terminator; false when no terminator is found.
    bool ZeroTerminated(std::size_t at, std::size_t end, std::string& text,
                        std::size_t& next) const;

  private:
    std::string bytes_;
};

// `name` is the table's name as written, used in the messages.
bool IsParadoxTable(const TableHeader& header);
std::vector<TableField> ReadParadoxFields(const std::string& name, const TableHeader& header);
bool IsDbaseTable(const TableHeader& header);
std::vector<TableField> ReadDbaseFields(const std::string& name, const TableHeader& header);

// A field of the listing from a field's native type, size and name.
TableField ParadoxField(std::uint8_t code, int size, std::string name);
TableField DbaseField(char letter, int size, int decimals, std::string name);

[[noreturn]] void RaiseDamagedTable(const std::string& name);
