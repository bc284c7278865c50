// Paradox field lists: tables written by pxlib, an independent writer, and
// headers built here for what pxlib cannot write.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

extern "C" {
#include <paradox.h>
}

#include "platform/base/code_page.h"
#include "platform/tables/tables.h"
#include "printers/table_listing.h"
#include "tests/platform/table_test_files.h"

namespace {

// One field as handed to pxlib: its name, pxlib type code, length in bytes and decimal places.
struct PxField {
    const char* name;
    char type;
    int length;
    int decimals;
};

// pxlib's error handler: the last argument is the std::string passed to PX_new3, and each message
// goes on its own line, so every error collected reaches the caller.
void CollectPxError(pxdoc_t*, int, const char* message, void* data) {
    static_cast<std::string*>(data)->append(message).append("\n");
}

// A table of `fields` written by pxlib; its error text, empty on success.
std::string WriteWithPxlib(const std::string& path, const std::vector<PxField>& fields,
                           int fileType) {
    std::string errors;
    pxdoc_t* doc = PX_new3(CollectPxError, nullptr, nullptr, nullptr, &errors);
    if (doc == nullptr)
        return "PX_new3 failed";
    // pxlib owns the field array and names from here and frees them itself.
    auto* specs = static_cast<pxfield_t*>(std::malloc(sizeof(pxfield_t) * fields.size()));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        specs[i].px_fname = PX_strdup(doc, fields[i].name);
        specs[i].px_ftype = fields[i].type;
        specs[i].px_flen = fields[i].length;
        specs[i].px_fdc = fields[i].decimals;
    }
    // The file is closed only when it was made; the document is deleted in both cases, and a
    // failure adds its own text after any messages the handler collected.
    if (PX_create_file(doc, specs, static_cast<int>(fields.size()), path.c_str(), fileType) < 0)
        errors += "PX_create_file failed";
    else
        PX_close(doc);
    PX_delete(doc);
    return errors;
}

// One field of every type pxlib writes, with the type code and display
// width the listing shows for it.
struct TypeCase {
    PxField field;
    ExpectedField expected;
};
// The listing width is a display width, not the stored length: a 4-byte Date lists as 10, a 2-byte
// Short as 6, and a 4-byte Long or autoincrement as 11. Formatted memo and OLE fields both list as
// Blob. BCD, stored with length 17 and 2 decimals here, lists as 10.
const std::vector<TypeCase> EveryPxlibType = {
    {{"Alpha", pxfAlpha, 20, 0}, {"Alpha", "String", 20}},
    {{"Date", pxfDate, 4, 0}, {"Date", "Date", 10}},
    {{"Short", pxfShort, 2, 0}, {"Short", "SmallInteger", 6}},
    {{"Long", pxfLong, 4, 0}, {"Long", "Integer", 11}},
    {{"Money", pxfCurrency, 8, 0}, {"Money", "Currency", 10}},
    {{"Number", pxfNumber, 8, 0}, {"Number", "Float", 10}},
    {{"Logical", pxfLogical, 1, 0}, {"Logical", "Boolean", 5}},
    {{"Memo", pxfMemoBLOb, 30, 0}, {"Memo", "Memo", 10}},
    {{"Blob", pxfBLOb, 20, 0}, {"Blob", "Blob", 10}},
    {{"Formatted", pxfFmtMemoBLOb, 10, 0}, {"Formatted", "Blob", 10}},
    {{"Ole", pxfOLE, 10, 0}, {"Ole", "Blob", 10}},
    {{"Graphic", pxfGraphic, 10, 0}, {"Graphic", "Graphic", 10}},
    {{"Time", pxfTime, 4, 0}, {"Time", "Time", 10}},
    {{"Stamp", pxfTimestamp, 8, 0}, {"Stamp", "DateTime", 18}},
    {{"Auto", pxfAutoInc, 4, 0}, {"Auto", "Integer", 11}},
    {{"Amount #", pxfBCD, 17, 2}, {"Amount #", "BCD", 10}},
    {{"Bytes", pxfBytes, 7, 0}, {"Bytes", "Byte", 7}},
};

TEST(ParadoxTableTest, ReadsEveryTypePxlibWrites) {
    QTemporaryDir dir;
    std::vector<PxField> fields;
    std::vector<ExpectedField> expected;
    for (const TypeCase& c : EveryPxlibType) {
        fields.push_back(c.field);
        expected.push_back(c.expected);
    }
    // Both the plain and the indexed table file types are written; header byte 0x04 must hold the
    // type pxlib was given.
    for (const int fileType : {pxfFileTypNonIndexDB, pxfFileTypIndexDB}) {
        SCOPED_TRACE(fileType);
        const std::string path = dir.filePath("ALLTYPES.DB").toStdString();
        ASSERT_EQ(WriteWithPxlib(path, fields, fileType), "");
        const std::string bytes = ReadBytes(path);
        ASSERT_GT(bytes.size(), 0x39u);
        // pxlib writes Paradox 7 headers only (version id 12, 261-byte table
        // name area); the older layouts are covered by the samples and the
        // hand-built headers below.
        EXPECT_EQ(static_cast<unsigned char>(bytes[0x39]), 12);
        EXPECT_EQ(static_cast<unsigned char>(bytes[0x04]), fileType);
        ExpectFields(ReadTableFields(path), expected);
    }
}

TEST(ParadoxTableTest, ReadsEachPxlibTypeAlone) {
    // Alone, a field's own width is the whole record: a wrong record width
    // for any type shows up as a damaged header.
    QTemporaryDir dir;
    for (const TypeCase& c : EveryPxlibType) {
        SCOPED_TRACE(c.field.name);
        const std::string path = dir.filePath("ONE.DB").toStdString();
        ASSERT_EQ(WriteWithPxlib(path, {c.field}, pxfFileTypNonIndexDB), "");
        ExpectFields(ReadTableFields(path), {c.expected});
    }
}

TEST(ParadoxTableTest, FieldNamesReadInTheChosenCodePage) {
    // A table made on a Chinese Windows: its field names are GBK.
    QTemporaryDir dir;
    const std::string path = dir.filePath("CUSTOMER.DB").toStdString();
    ASSERT_EQ(WriteWithPxlib(path,
                             {{"\xBF\xCD\xBB\xA7\xB1\xE0\xBA\xC5", pxfAlpha, 12, 0},
                              {"\xC3\xFB\xB3\xC6", pxfAlpha, 40, 0}},
                             pxfFileTypNonIndexDB),
              "");
    // Code page 936 makes the GBK names decode as Chinese. It is set back to "" before the ASSERT,
    // so a failing size check cannot leave it chosen for what follows.
    ASSERT_TRUE(SetLegacyCodePage("936"));
    const std::vector<std::string> listing = TableListing(path, "CUSTOMER.DB");
    SetLegacyCodePage("");
    // Three lines come before the fields in the listing, so the two fields are entries 3 and 4.
    ASSERT_EQ(listing.size(), 5u);
    EXPECT_EQ(listing[3], "1 -- String -- 12 -- 客户编号");
    EXPECT_EQ(listing[4], "2 -- String -- 40 -- 名称");
    // Without the choice the same bytes are Windows-1252, as before.
    EXPECT_EQ(TableListing(path, "CUSTOMER.DB")[3], "1 -- String -- 12 -- ¿Í»§±àºÅ");
}

// One descriptor of a hand-built header: its type code byte, its size byte and its name.
struct HeaderField {
    unsigned code;
    unsigned size;
    std::string name;
};

// A Paradox header laid out as the format describes it: main header, the
// 4.0 extension from version id 5 on, descriptors, saved pointers, the table
// name's area (261 bytes for id 12, else 79), names, field numbers, sort order.
std::string ParadoxHeader(unsigned version, const std::vector<HeaderField>& fields,
                          unsigned fileType = 2) {
    // Field descriptors start at 0x78 when the version id is 5 or more and at 0x58 before that,
    // the 4.0 extension taking the 0x20 bytes between.
    const std::size_t infoAt = version >= 5 ? 0x78 : 0x58;
    std::string bytes(infoAt, '\0');
    unsigned recordSize = 0;
    for (const HeaderField& f : fields) {
        bytes += static_cast<char>(f.code);
        bytes += static_cast<char>(f.size);
        // Code 0x17, BCD, always counts 17 bytes of the record whatever its size byte says, so
        // ThreeFields' record is 12 + 2 + 17 = 31.
        recordSize += f.code == 0x17 ? 17 : f.size;
    }
    bytes += std::string(4 + 4 * fields.size(), '\x7F');  // pointers: never read
    std::string tableName = "TABLE.DB";
    tableName.resize(version >= 12 ? 261 : 79, '\0');
    bytes += tableName;
    for (const HeaderField& f : fields)
        bytes += f.name + '\0';
    for (std::size_t i = 1; i <= fields.size(); ++i)
        bytes += {static_cast<char>(i), '\0'};
    bytes += std::string("ascii") + '\0';
    // The counts go in last, once the whole header is built. The header size at 0x02 is the length
    // of the string itself, the field count goes at 0x21 and the version id at 0x39.
    Put16(bytes, 0x00, recordSize);
    Put16(bytes, 0x02, static_cast<unsigned>(bytes.size()));
    Put8(bytes, 0x04, fileType);
    Put8(bytes, 0x05, 1);
    Put16(bytes, 0x21, static_cast<unsigned>(fields.size()));
    Put8(bytes, 0x39, version);
    return bytes;
}

const std::vector<HeaderField> ThreeFields = {
    {0x01, 12, "Name"}, {0x03, 2, "Count"}, {0x17, 4, "Amount"}};
const std::vector<ExpectedField> ThreeExpected = {
    {"Name", "String", 12}, {"Count", "SmallInteger", 6}, {"Amount", "BCD", 10}};

TEST(ParadoxTableTest, EachVersionIdFindsItsLayout) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("T.DB").toStdString();
    for (unsigned version = 3; version <= 12; ++version) {
        SCOPED_TRACE(version);
        WriteBytes(path, ParadoxHeader(version, ThreeFields));
        ExpectFields(ReadTableFields(path), ThreeExpected);
    }
}

TEST(ParadoxTableTest, UndefinedTypeCodesAreUnknown) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("T.DB").toStdString();
    // Every code here reads as Unknown with width 10, while the field before it still reads
    // normally.
    for (const unsigned code :
         {0x00u, 0x07u, 0x08u, 0x0Au, 0x0Bu, 0x11u, 0x12u, 0x13u, 0x19u, 0x43u, 0xFFu}) {
        SCOPED_TRACE(code);
        WriteBytes(path, ParadoxHeader(12, {{0x01, 3, "Before"}, {code, 5, "Odd"}}));
        ExpectFields(ReadTableFields(path), {{"Before", "String", 3}, {"Odd", "Unknown", 10}});
    }
}

TEST(ParadoxTableTest, NamesAreTheBytesAsStored) {
    // Names are in the table's code page and may hold spaces and '#'.
    QTemporaryDir dir;
    const std::string path = dir.filePath("T.DB").toStdString();
    // The name is split into two literals so that the "e" is not taken into the \xDF escape. The
    // second field's name is empty and reads back as empty.
    WriteBytes(path, ParadoxHeader(9, {{0x01, 1,
                                        "Stra\xDF"
                                        "e #"},
                                       {0x04, 4, ""}}));
    ExpectFields(ReadTableFields(path), {{"Stra\xDF"
                                          "e #",
                                          "String", 1},
                                         {"", "Integer", 11}});
}

TEST(ParadoxTableTest, InconsistentHeadersAreDamaged) {
    const std::string good = ParadoxHeader(12, ThreeFields);
    // good ends with "ascii" and its NUL (6 bytes), preceded by two bytes of field number for each
    // of the three fields. namesEnd is therefore where the last name's NUL ends.
    const std::size_t namesEnd = good.size() - 6 - 2 * 3;  // before field numbers and "ascii"

    std::string noFields = good;
    Put16(noFields, 0x21, 0);
    std::string recordTooLong = good;
    // One byte over the 31 that the fields add up to.
    Put16(recordTooLong, 0x00, 12 + 2 + 17 + 1);
    std::string bcdCountedBySize = good;
    // 18: the BCD field counted by its size byte, 4, rather than as 17.
    Put16(bcdCountedBySize, 0x00, 12 + 2 + 4);
    std::string headerPastEnd = good;
    Put16(headerPastEnd, 0x02, static_cast<unsigned>(good.size() + 1));
    std::string lastNameUnended = good;
    // The header now stops just before the NUL that ends "Amount".
    Put16(lastNameUnended, 0x02, static_cast<unsigned>(namesEnd - 1));
    std::string descriptorsPastHeader = good;
    // 0x7E ends the header right after the three two-byte descriptors, leaving no room for
    // anything that follows them.
    Put16(descriptorsPastHeader, 0x02, 0x78 + 6);
    // A string field of no length is damaged even though the other field is whole.
    std::string emptyAlpha = ParadoxHeader(12, {{0x01, 0, "Empty"}, {0x03, 2, "Count"}});

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"no fields", noFields},
        {"record size too large", recordTooLong},
        {"BCD counted by its scale", bcdCountedBySize},
        {"header size past the end", headerPastEnd},
        {"last name unended", lastNameUnended},
        {"descriptors past the header", descriptorsPastHeader},
        {"empty alpha field", emptyAlpha},
        {"fields past the header",
         [&] {
             std::string bytes = good;
             // 65535 descriptors would run far past the header's end.
             Put16(bytes, 0x21, 0xFFFF);
             return bytes;
         }()},
    };
    QTemporaryDir dir;
    const std::string path = dir.filePath("T.DB").toStdString();
    // The unchanged header reads first, so each damaged case differs from a readable file by its
    // one change alone.
    WriteBytes(path, good);
    ExpectFields(ReadTableFields(path), ThreeExpected);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.bytes);
        EXPECT_EQ(TableError(path), path + ": damaged table header");
    }
}

TEST(ParadoxTableTest, OtherParadoxFilesAreNoTables) {
    struct Case {
        const char* name;
        unsigned version;
        unsigned fileType;
    };
    // Index files (types 1, 3 and 8) and version ids outside the 3 to 12 read above are not tables
    // at all, rather than damaged ones.
    const Case cases[] = {
        {"primary index", 12, 1}, {"secondary index", 12, 3}, {"composite index", 12, 8},
        {"version id 2", 2, 2},   {"version id 13", 13, 2},   {"version id 0", 0, 0},
    };
    QTemporaryDir dir;
    const std::string path = dir.filePath("T.DB").toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, ParadoxHeader(c.version, ThreeFields, c.fileType));
        EXPECT_EQ(TableError(path), path + " is not a Paradox table");
    }
}

}  // namespace
