// dBASE field lists from headers built here: the type letters, the lengths
// and the end of the descriptors.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/tables/tables.h"
#include "tests/platform/table_test_files.h"

namespace {

// One field as the helpers write it; for a 'C' field, `decimals` goes into the decimals byte and
// also counts as the high byte of the length when the record length is summed.
struct Descriptor {
    std::string name;
    char letter;
    unsigned length;
    unsigned decimals = 0;
};

// A dBASE III/IV header: 32-byte file header, 32-byte descriptors, 0x0D and
// `trailer` (some writers add a 0x00, Visual FoxPro a 263-byte back link).
std::string DbaseHeader(const std::vector<Descriptor>& fields, unsigned version = 0x03,
                        const std::string& trailer = "") {
    // The 32-byte file header starts zeroed; version, header length and record length are written
    // last, since the header length is known only once the descriptors and trailer are appended.
    std::string bytes(32, '\0');
    // Starts at 1 for the deletion flag byte that begins each dBASE record.
    unsigned recordLength = 1;
    for (const Descriptor& f : fields) {
        std::string descriptor(32, '\0');
        // Names are copied unpadded into the zeroed area, so a name of ten characters or fewer
        // ends with a zero byte, while an eleven-character name fills bytes 0 to 10 right up to
        // the type letter at 11.
        descriptor.replace(0, f.name.size(), f.name);
        Put8(descriptor, 11, static_cast<unsigned char>(f.letter));
        Put8(descriptor, 16, f.length);
        Put8(descriptor, 17, f.decimals);
        bytes += descriptor;
        // A 'C' field of length 44 and decimals 1 adds 44 + 256 = 300, as the LONGTEXT case
        // expects; every other type adds its length byte alone.
        recordLength += f.letter == 'C' ? f.length + 256 * f.decimals : f.length;
    }
    bytes += '\x0D';
    bytes += trailer;
    Put8(bytes, 0, version);
    // The header length counts the trailer, so a reader has to stop at the 0x0D terminator rather
    // than at the header's end; the descriptor-like trailer case rests on this.
    Put16(bytes, 8, static_cast<unsigned>(bytes.size()));
    Put16(bytes, 10, recordLength);
    // One blank record and the 0x1A end mark follow the header, so the file is header length +
    // record length + 1 bytes long.
    return bytes + std::string(recordLength, ' ') + '\x1A';
}

// dBASE 7: a 68-byte area before 48-byte descriptors with 32-byte names.
std::string Dbase7Header(const std::vector<Descriptor>& fields) {
    // Type, length and decimals sit at 32, 33 and 34 of each 48-byte descriptor, right after the
    // 32-byte name.
    std::string bytes(68, '\0');
    unsigned recordLength = 1;
    for (const Descriptor& f : fields) {
        std::string descriptor(48, '\0');
        descriptor.replace(0, f.name.size(), f.name);
        Put8(descriptor, 32, static_cast<unsigned char>(f.letter));
        Put8(descriptor, 33, f.length);
        Put8(descriptor, 34, f.decimals);
        bytes += descriptor;
        // Unlike DbaseHeader, decimals never widen the length here, and no record or end mark
        // follows the terminator.
        recordLength += f.length;
    }
    bytes += '\x0D';
    Put8(bytes, 0, 0x04);
    Put16(bytes, 8, static_cast<unsigned>(bytes.size()));
    Put16(bytes, 10, recordLength);
    return bytes;
}

class DbaseTableTest : public ::testing::Test {
  protected:
    // Every call writes to the same temporary path, so each case replaces the previous case's
    // file.
    std::vector<TableField> Read(const std::string& bytes) {
        WriteBytes(path_, bytes);
        return ReadTableFields(path_);
    }

    QTemporaryDir dir_;
    // Members initialize in declaration order, so dir_ exists before its path is taken; the file
    // lies inside the temporary folder.
    const std::string path_ = dir_.filePath("T.DBF").toStdString();
};

TEST_F(DbaseTableTest, TypeLettersMapOntoTypeCodes) {
    struct Case {
        Descriptor field;
        const char* type;
        int width;
    };
    const Case cases[] = {
        {{"TEXT", 'C', 30}, "String", 30},
        {{"LONGTEXT", 'C', 44, 1}, "String", 300},  // decimal byte = high byte of the length
        {{"N1", 'N', 1}, "SmallInteger", 6},
        {{"N4", 'N', 4}, "SmallInteger", 6},
        {{"N5", 'N', 5}, "Integer", 11},
        {{"N9", 'N', 9}, "Integer", 11},
        {{"N10", 'N', 10}, "Float", 10},
        {{"N4D1", 'N', 4, 1}, "Float", 10},
        {{"N9D2", 'N', 9, 2}, "Float", 10},
        {{"N20D3", 'N', 20, 3}, "Float", 10},
        {{"FLOAT", 'F', 20, 3}, "Float", 10},
        {{"DOUBLE", 'O', 8}, "Float", 10},
        {{"FOXDOUBLE", 'B', 8}, "Float", 10},
        {{"BINARY", 'B', 10}, "Blob", 10},
        {{"GENERAL", 'G', 10}, "Blob", 10},
        {{"PICTURE", 'P', 10}, "Blob", 10},
        {{"MEMO", 'M', 10}, "Memo", 10},
        {{"VFPMEMO", 'M', 4}, "Memo", 10},
        {{"LOGICAL", 'L', 1}, "Boolean", 5},
        {{"DATE", 'D', 8}, "Date", 10},
        {{"MONEY", 'Y', 8}, "Currency", 10},
        {{"DATETIME", 'T', 8}, "DateTime", 18},
        {{"STAMP", '@', 8}, "DateTime", 18},
        {{"INTEGER", 'I', 4}, "Integer", 11},
        {{"AUTOINC", '+', 4}, "Integer", 11},
        {{"VARCHAR", 'V', 12}, "VarBytes", 12},
        {{"VARBINARY", 'Q', 7}, "VarBytes", 7},
        {{"_NullFlags", '0', 1}, "Unknown", 10},
        {{"ODD", 'X', 3}, "Unknown", 10},
        {{"LOWER", 'c', 3}, "Unknown", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.name);
        // A fixed first field puts the case in the second descriptor, so reading it depends on
        // stepping a full descriptor past the first.
        ExpectFields(Read(DbaseHeader({{"FIRST", 'C', 2}, c.field})),
                     {{"FIRST", "String", 2}, {c.field.name, c.type, c.width}});
    }
}

TEST_F(DbaseTableTest, DescriptorsEndAtTheTerminator) {
    const std::vector<Descriptor> fields = {{"A", 'C', 3}, {"B", 'N', 5}};
    const std::vector<ExpectedField> expected = {{"A", "String", 3}, {"B", "Integer", 11}};
    struct Case {
        const char* name;
        unsigned version;
        std::string trailer;
    };
    // The versions vary only the version byte; the descriptors keep the dBASE III layout, and each
    // trailer lengthens the header without adding a field.
    const Case cases[] = {
        {"dBASE III", 0x03, ""},
        {"trailing zero", 0x03, std::string(1, '\0')},
        {"dBASE IV with memo", 0x8B, std::string(1, '\0')},
        {"Visual FoxPro back link", 0x30, std::string(263, '\0')},
        // A trailer that looks like one more descriptor is not read as one.
        {"descriptor-like trailer", 0x03,
         "EXTRA" + std::string(6, '\0') + "C" + std::string(20, '\x01')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFields(Read(DbaseHeader(fields, c.version, c.trailer)), expected);
    }
}

TEST_F(DbaseTableTest, NamesFillTheirAreaAtMost) {
    // Ten characters and the terminator fill the name area; eleven without
    // terminator are the whole area and do not run into the type letter.
    ExpectFields(Read(DbaseHeader({{"TENLETTERS", 'C', 1}, {"ELEVENCHARS", 'L', 1}})),
                 {{"TENLETTERS", "String", 1}, {"ELEVENCHARS", "Boolean", 5}});
}

TEST_F(DbaseTableTest, ReadsDbase7Descriptors) {
    ExpectFields(
        Read(Dbase7Header(
            {{"A long field name of 32 chars..", 'C', 40}, {"Count", 'I', 4}, {"When", '@', 8}})),
        {{"A long field name of 32 chars..", "String", 40},
         {"Count", "Integer", 11},
         {"When", "DateTime", 18}});
}

TEST_F(DbaseTableTest, ImplausibleHeadersFail) {
    const std::string good = DbaseHeader({{"A", 'C', 3}, {"B", 'N', 5}});
    // Copies the valid header and overwrites one byte, or a 16-bit word when `word` is true, at
    // offset `at`.
    const auto with = [&](std::size_t at, unsigned value, bool word) {
        std::string bytes = good;
        word ? Put16(bytes, at, value) : Put8(bytes, at, value);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;  // follows the path
    };
    // Offset 8 is the header length and 10 the record length. The valid record length is 1 + 3 + 5
    // = 9, so 8 and 10 are each one off. A header length of 32 + 2 * 32 = 96 ends the header just
    // before the terminator at offset 96. Offset 32 + 16 is the first descriptor's length byte.
    const Case cases[] = {
        {"version 0", with(0, 0x00, false), " is not a dBASE table"},
        {"version 0xFF", with(0, 0xFF, false), " is not a dBASE table"},
        {"Paradox-like start", with(0, 0x18, false), " is not a dBASE table"},
        {"header length 32", with(8, 32, true), ": damaged table header"},
        {"header length 0", with(8, 0, true), ": damaged table header"},
        {"header past the end", with(8, 0xFFFF, true), ": damaged table header"},
        {"terminator outside the header", with(8, 32 + 2 * 32, true), ": damaged table header"},
        {"record length too small", with(10, 1 + 3 + 5 - 1, true), ": damaged table header"},
        {"record length too large", with(10, 1 + 3 + 5 + 1, true), ": damaged table header"},
        {"zero length field", with(32 + 16, 0, false), ": damaged table header"},
        {"no terminator", with(32 + 2 * 32, 'Z', false), ": damaged table header"},
        {"no fields", DbaseHeader({}), ": damaged table header"},
        {"dBASE 7 header shorter than its descriptors",
         [] {
             // A header length of 60 is shorter than the 68-byte area that comes before the first
             // descriptor.
             std::string bytes = Dbase7Header({{"A", 'C', 3}});
             Put16(bytes, 8, 60);
             return bytes;
         }(),
         ": damaged table header"},
    };
    // The unmodified header has to read, so each failure below comes from its single change.
    ExpectFields(Read(good), {{"A", "String", 3}, {"B", "Integer", 11}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path_, c.bytes);
        // The error text is the path followed by the message, so each message carries its own
        // separator.
        EXPECT_EQ(TableError(path_), path_ + c.message);
    }
}

}  // namespace
