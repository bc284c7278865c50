// The one mapping of Paradox type codes and dBASE type letters onto the
// listing's type codes 0..16, with each type's default display width.
#include <array>
#include <string_view>
#include <utility>

#include "platform/tables/table_reading.h"

const char* const FieldTypeNames[17] = {"Unknown", "String",   "SmallInteger", "Integer",  "Word",
                                        "Boolean", "Float",    "Currency",     "BCD",      "Date",
                                        "Time",    "DateTime", "Byte",         "VarBytes", "Blob",
                                        "Memo",    "Graphic"};

namespace {

enum FieldType {
    Unknown,
    String,
    SmallInteger,
    Integer,
    Word,
    Boolean,
    Float,
    Currency,
    BCD,
    Date,
    Time,
    DateTime,
    Byte,
    VarBytes,
    Blob,
    Memo,
    Graphic
};

// A default width that is the field's own size.
constexpr int FieldSize = -1;

struct FieldTypeRow {
    int defaultWidth;
    std::string_view paradoxCodes;
    // dBASE's N and B depend on size and decimals: see DbaseType.
    std::string_view dbaseLetters;
};

// Indexed by type code. Codes and letters not listed are Unknown.
constexpr std::array<FieldTypeRow, 17> FieldTypes = {{
    {10, "", ""},                // Unknown
    {FieldSize, "\x01", "C"},    // String: Alpha
    {6, "\x03", ""},             // SmallInteger: Short
    {11, "\x04\x16", "I+"},      // Integer: Long, AutoInc
    {5, "", ""},                 // Word
    {5, "\x09", "L"},            // Boolean: Logical
    {10, "\x06", "FO"},          // Float: Number
    {10, "\x05", "Y"},           // Currency
    {10, "\x17", ""},            // BCD
    {10, "\x02", "D"},           // Date
    {10, "\x14", ""},            // Time
    {18, "\x15", "T@"},          // DateTime: Timestamp
    {FieldSize, "\x18", ""},     // Byte: Bytes
    {FieldSize, "", "VQ"},       // VarBytes
    {10, "\x0D\x0E\x0F", "GP"},  // Blob: BLOb, formatted memo, OLE
    {10, "\x0C", "M"},           // Memo
    {10, "\x10", ""},            // Graphic
}};
static_assert(std::size(FieldTypeNames) == FieldTypes.size());

template <typename Member>
FieldType Lookup(char native, Member list) {
    for (std::size_t type = 1; type < FieldTypes.size(); ++type)
        if ((FieldTypes[type].*list).find(native) != std::string_view::npos)
            return static_cast<FieldType>(type);
    return Unknown;
}

FieldType DbaseType(char letter, int size, int decimals) {
    if (letter == 'N') {
        if (decimals == 0 && size <= 4)
            return SmallInteger;
        if (decimals == 0 && size <= 9)
            return Integer;
        return Float;
    }
    // FoxPro's B is an 8-byte double; dBASE's a 10-digit binary memo number.
    if (letter == 'B')
        return size == 8 ? Float : Blob;
    return Lookup(letter, &FieldTypeRow::dbaseLetters);
}

TableField MakeField(FieldType type, int size, std::string name) {
    const int width = FieldTypes[type].defaultWidth;
    return TableField{type, width == FieldSize ? size : width, std::move(name)};
}

}  // namespace

TableField ParadoxField(std::uint8_t code, int size, std::string name) {
    return MakeField(Lookup(static_cast<char>(code), &FieldTypeRow::paradoxCodes), size,
                     std::move(name));
}

TableField DbaseField(char letter, int size, int decimals, std::string name) {
    return MakeField(DbaseType(letter, size, decimals), size, std::move(name));
}
