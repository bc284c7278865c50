// The field list of a dBASE table: the field descriptors that follow the
// file header, up to the 0x0D that ends them.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/tables/table_reading.h"

namespace {

constexpr std::size_t FileHeaderSize = 32;
constexpr std::size_t HeaderLengthAt = 8;
constexpr std::size_t RecordLengthAt = 10;
constexpr char DescriptorsEnd = 0x0D;

// The version bytes of dBASE III, IV and 7, FoxBASE, FoxPro and Visual FoxPro.
constexpr std::array<std::uint8_t, 14> KnownVersions = {0x02, 0x03, 0x04, 0x30, 0x31, 0x32, 0x43,
                                                        0x63, 0x83, 0x8B, 0x8C, 0xCB, 0xF5, 0xFB};

struct DescriptorLayout {
    std::size_t firstAt;
    std::size_t size;
    // Offsets within a descriptor; the name starts it.
    std::size_t letterAt;
    std::size_t lengthAt;
    std::size_t decimalsAt;
};

// dBASE 7 (format level 4 in the version byte's low bits) has a language
// driver name after the file header and wider descriptors.
DescriptorLayout LayoutFor(std::uint8_t version) {
    if ((version & 0x07) == 4)
        return {68, 48, 32, 33, 34};
    return {FileHeaderSize, 32, 11, 16, 17};
}

bool HasDbaseVersion(const TableHeader& header) {
    if (header.Size() < FileHeaderSize)
        return false;
    return std::find(KnownVersions.begin(), KnownVersions.end(), header.U8(0)) !=
           KnownVersions.end();
}

bool HeaderFits(const TableHeader& header) {
    const std::size_t headerLength = header.U16(HeaderLengthAt);
    return headerLength > FileHeaderSize && headerLength <= header.Size();
}

}  // namespace

bool IsDbaseTable(const TableHeader& header) {
    return HasDbaseVersion(header) && HeaderFits(header);
}

std::vector<TableField> ReadDbaseFields(const std::string& name, const TableHeader& header) {
    if (!HasDbaseVersion(header))
        throw PlatformError(FormatMessage("%s is not a dBASE table", name));
    if (!HeaderFits(header))
        RaiseDamagedTable(name);

    const std::size_t headerLength = header.U16(HeaderLengthAt);
    const DescriptorLayout layout = LayoutFor(header.U8(0));
    std::vector<TableField> fields;
    std::size_t recordLength = 1;  // the deletion flag
    std::size_t at = layout.firstAt;
    // Every pass consumes a whole descriptor inside the header, so the loop
    // ends; the terminator must also lie inside the header.
    while (at < headerLength && static_cast<char>(header.U8(at)) != DescriptorsEnd) {
        if (at + layout.size > headerLength)
            RaiseDamagedTable(name);
        std::string fieldName = header.Text(at, at + layout.letterAt);
        const char letter = static_cast<char>(header.U8(at + layout.letterAt));
        int size = header.U8(at + layout.lengthAt);
        const int decimals = header.U8(at + layout.decimalsAt);
        // Clipper and FoxPro keep the high byte of a long text's length in
        // the decimal count.
        if (letter == 'C')
            size += 256 * decimals;
        if (size == 0)
            RaiseDamagedTable(name);
        recordLength += static_cast<std::size_t>(size);
        fields.push_back(DbaseField(letter, size, decimals, std::move(fieldName)));
        at += layout.size;
    }
    if (at >= headerLength || fields.empty())
        RaiseDamagedTable(name);
    if (recordLength != header.U16(RecordLengthAt))
        RaiseDamagedTable(name);
    return fields;
}
