// The field list of a Paradox table: field descriptors and names from the
// file header, checked against each other before any of it is used.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/tables/table_reading.h"

namespace {

constexpr std::size_t MainHeaderSize = 0x58;
constexpr std::size_t RecordSizeAt = 0x00;
constexpr std::size_t HeaderSizeAt = 0x02;
constexpr std::size_t FileTypeAt = 0x04;
constexpr std::size_t FieldCountAt = 0x21;
constexpr std::size_t VersionAt = 0x39;

constexpr std::uint8_t IndexedTable = 0;
constexpr std::uint8_t NonIndexedTable = 2;
constexpr std::uint8_t BcdCode = 0x17;
// A BCD field's size byte is its scale; its value always takes 17 bytes.
constexpr int BcdWidth = 17;

// From 4.0 on the header has an extension before the field descriptors.
std::size_t FieldInfoStart(std::uint8_t version) {
    return version >= 5 ? 0x78 : MainHeaderSize;
}
// 7.0 reserves a longer area for the table name.
std::size_t TableNameArea(std::uint8_t version) {
    return version >= 12 ? 261 : 79;
}

}  // namespace

bool IsParadoxTable(const TableHeader& header) {
    if (header.Size() < MainHeaderSize)
        return false;
    const std::uint8_t fileType = header.U8(FileTypeAt);
    if (fileType != IndexedTable && fileType != NonIndexedTable)
        return false;
    const std::uint8_t version = header.U8(VersionAt);
    return version >= 3 && version <= 12;
}

std::vector<TableField> ReadParadoxFields(const std::string& name, const TableHeader& header) {
    if (!IsParadoxTable(header))
        throw PlatformError(FormatMessage("%s is not a Paradox table", name));

    const std::uint8_t version = header.U8(VersionAt);
    const std::size_t headerSize = header.U16(HeaderSizeAt);
    const std::size_t count = header.U16(FieldCountAt);
    if (count == 0 || headerSize > header.Size())
        RaiseDamagedTable(name);

    // Descriptors (type, size), saved pointers, the table name's area, names.
    const std::size_t infoAt = FieldInfoStart(version);
    const std::size_t namesAt = infoAt + 2 * count + 4 + 4 * count + TableNameArea(version);
    if (namesAt > headerSize)
        RaiseDamagedTable(name);

    std::vector<TableField> fields;
    fields.reserve(count);
    std::size_t nameAt = namesAt;
    std::size_t recordSize = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::string fieldName;
        if (!header.ZeroTerminated(nameAt, headerSize, fieldName, nameAt))
            RaiseDamagedTable(name);
        const std::uint8_t code = header.U8(infoAt + 2 * i);
        const int size = header.U8(infoAt + 2 * i + 1);
        const int width = code == BcdCode ? BcdWidth : size;
        if (width == 0)
            RaiseDamagedTable(name);
        recordSize += static_cast<std::size_t>(width);
        fields.push_back(ParadoxField(code, size, std::move(fieldName)));
    }
    // Every real table's record size is the sum of its fields' widths.
    if (recordSize != header.U16(RecordSizeAt))
        RaiseDamagedTable(name);
    return fields;
}
