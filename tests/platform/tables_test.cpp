// The table reader on real tables, its choice of format and its failures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/tables/tables.h"
#include "tests/platform/table_test_files.h"

namespace {

// Each code from 0 to 16 indexes FieldTypeNames, and the names must come in exactly this order; 17
// is also the bound the crash test below puts on DataType.
TEST(TablesTest, TypeNamesFollowTheTypeCodes) {
    const char* const expected[] = {"Unknown", "String",   "SmallInteger", "Integer",  "Word",
                                    "Boolean", "Float",    "Currency",     "BCD",      "Date",
                                    "Time",    "DateTime", "Byte",         "VarBytes", "Blob",
                                    "Memo",    "Graphic"};
    for (int code = 0; code < 17; ++code)
        EXPECT_STREQ(FieldTypeNames[code], expected[code]);
}

TEST(TablesTest, ReadsTheSampleTables) {
    // One sample file and the fields its header must yield, in column order, as compared by
    // ExpectFields.
    struct Case {
        const char* file;
        std::vector<ExpectedField> fields;
    };
    // Widths are display widths, not stored sizes: the dBASE date of 8 bytes shows 10 wide, the
    // logical of 1 byte shows 5, and both numeric fields of 20.3 show 10.
    const Case cases[] = {
        // Paradox 3.0: descriptors right after the main header.
        {"EMPLOYEE.DB",
         {{"Store #", "String", 2},
          {"Employee #", "SmallInteger", 6},
          {"Employee Name", "String", 20}}},
        // Paradox 5: header extension; the BCD size bytes 2, 0 and 32 are scales.
        {"bcd.db", {{"A", "BCD", 10}, {"B", "BCD", 10}, {"C", "BCD", 10}}},
        // dBASE IV with memo: C 254, F 20.3, N 20.3, D 8, L 1, M 10.
        {"DBASE4.dbf",
         {{"CHAR", "String", 254},
          {"FLOAT", "Float", 10},
          {"NUM", "Float", 10},
          {"DATE", "Date", 10},
          {"LOGIC", "Boolean", 5},
          {"MEMO", "Memo", 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ExpectFields(ReadTableFields(TableSample(c.file)), c.fields);
    }
}

// The .db extension makes the reader insist on Paradox, so a file of another kind fails with the
// Paradox-only message rather than the one naming both formats.
TEST(TablesTest, AThumbnailCacheIsNoTable) {
    const std::string path = TableSample("Thumbs.db");
    EXPECT_EQ(TableError(path), path + " is not a Paradox table");
}

// Each test gets its own temporary directory, which QTemporaryDir deletes with its contents when
// the fixture is destroyed.
class TableFilesTest : public ::testing::Test {
  protected:
    // Only builds the path inside the temporary directory; nothing is created.
    std::string PathOf(const QString& name) const { return dir_.filePath(name).toStdString(); }

    // Writes the named sample's bytes under a new name, so the reader sees the same contents under
    // another extension or folder.
    std::string Copy(const std::string& sample, const QString& name) {
        const std::string path = PathOf(name);
        WriteBytes(path, ReadBytes(TableSample(sample)));
        return path;
    }

    QTemporaryDir dir_;
};

const std::vector<ExpectedField> EmployeeFields = {
    {"Store #", "String", 2}, {"Employee #", "SmallInteger", 6}, {"Employee Name", "String", 20}};

// A .db or .dbf extension in any letter case fixes the format; with no extension Paradox is
// assumed; any other extension lets the header decide, and the error then names both formats.
TEST_F(TableFilesTest, TheExtensionChoosesTheFormat) {
    struct Case {
        const char* sample;
        const char* name;
        const char* firstLabel;  // empty when the file is no table of the chosen format
        const char* message;
    };
    const Case cases[] = {
        {"EMPLOYEE.DB", "EMPLOYEE", "Store #", ""},  // no extension: Paradox
        {"EMPLOYEE.DB", "Employee.Db", "Store #", ""},
        {"DBASE4.dbf", "DBASE4.DBF", "CHAR", ""},
        {"DBASE4.dbf", "dbase4.DbF", "CHAR", ""},
        // Any other extension: the header decides.
        {"EMPLOYEE.DB", "EMPLOYEE.TAB", "Store #", ""},
        {"DBASE4.dbf", "DBASE4.DAT", "CHAR", ""},
        {"Thumbs.db", "Thumbs.bin", "", " is not a Paradox or dBASE table"},
        // The extension is not overruled by the contents.
        {"DBASE4.dbf", "DBASE4.DB", "", " is not a Paradox table"},
        {"DBASE4.dbf", "DBASE4", "", " is not a Paradox table"},
        {"EMPLOYEE.DB", "EMPLOYEE.DBF", "", " is not a dBASE table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Copy(c.sample, c.name);
        // An empty label marks a case that must fail, with its message appended to the path.
        if (*c.firstLabel != '\0') {
            const auto fields = ReadTableFields(path);
            // ASSERT ends the test before front() could read an empty list.
            ASSERT_FALSE(fields.empty());
            EXPECT_EQ(fields.front().DisplayLabel, c.firstLabel);
        } else {
            EXPECT_EQ(TableError(path), path + c.message);
        }
        // Each copy is removed before the next case, since a name without extension finds the .DB
        // file regardless of case and a leftover copy could answer for a later case.
        QFile::remove(QString::fromStdString(path));
    }
}

// Both letter cases of the bare name find EMPLOYEE.DB, but an explicit other extension is not
// swapped for .DB, so EMPLOYEE.TAB is reported missing.
TEST_F(TableFilesTest, ANameWithoutExtensionFindsTheParadoxTable) {
    Copy("EMPLOYEE.DB", "EMPLOYEE.DB");
    ExpectFields(ReadTableFields(PathOf("EMPLOYEE")), EmployeeFields);
    ExpectFields(ReadTableFields(PathOf("employee")), EmployeeFields);
    const std::string missing = PathOf("EMPLOYEE.TAB");
    EXPECT_EQ(TableError(missing), "Cannot open table " + missing + ": file not found");
}

// Folder and file names match regardless of letter case, and backslashes count as separators, so
// folder + "\SUB\Employee.Db" reaches sub/EMPLOYEE.DB.
TEST_F(TableFilesTest, OldStyleNamesResolveToTheFile) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
    Copy("EMPLOYEE.DB", "sub/EMPLOYEE.DB");
    const std::string folder = dir_.path().toStdString();
    for (const std::string& name : {folder + "/sub/employee.db", folder + "/sub\\EMPLOYEE.DB",
                                    folder + "\\SUB\\Employee.Db"}) {
        SCOPED_TRACE(name);
        ExpectFields(ReadTableFields(name), EmployeeFields);
    }
}

TEST_F(TableFilesTest, FailuresNameThePathAndSayWhatIsWrong) {
    const std::string employee = ReadBytes(TableSample("EMPLOYEE.DB"));
    const std::string dbase = ReadBytes(TableSample("DBASE4.dbf"));
    // The sizes are pinned so that the offsets patched below land on the intended header bytes.
    ASSERT_EQ(employee.size(), 1246u);
    ASSERT_EQ(dbase.size(), 1482u);

    std::string tooManyFields = employee;
    // The 16-bit field count at 0x21 becomes 200, far beyond what the header holds; the next copy
    // claims 4 fields where the sample describes 3.
    Put16(tooManyFields, 0x21, 200);
    std::string oneFieldMore = employee;
    Put16(oneFieldMore, 0x21, 4);
    std::string noTerminator = dbase;
    // Byte 0xE0 must be the 0x0D that ends the dBASE field list; a space there leaves the list
    // without its end mark.
    ASSERT_EQ(noTerminator[0xE0], '\x0D');
    Put8(noTerminator, 0xE0, ' ');
    // The copy ends right after that mark at 0xE1, while the 16-bit header size at offset 8 is set
    // to 0xE2, one byte past the file's end.
    std::string dbaseHeaderPastEnd = dbase.substr(0, 0xE1);
    Put16(dbaseHeaderPastEnd, 8, 0xE2);

    struct Case {
        const char* name;
        std::string bytes;
        const char* message;  // follows the path
    };
    // A cut at 1 or 0x57 bytes reads as another kind of file, while cuts at 0x58 and later count
    // as a Paradox table with a damaged header; for dBASE the same split lies between the cuts at
    // 0x1F and 0x40.
    const Case cases[] = {
        {"EMPTY.DB", "", " is not a Paradox table"},
        {"EMPTY.DBF", "", " is not a dBASE table"},
        {"EMPTY.XYZ", "", " is not a Paradox or dBASE table"},
        // Cut inside the main header, then at several points of the field
        // descriptors, the table name and the names.
        {"CUT1.DB", employee.substr(0, 1), " is not a Paradox table"},
        {"CUT57.DB", employee.substr(0, 0x57), " is not a Paradox table"},
        {"CUT58.DB", employee.substr(0, 0x58), ": damaged table header"},
        {"CUT5B.DB", employee.substr(0, 0x5B), ": damaged table header"},
        {"CUT70.DB", employee.substr(0, 0x70), ": damaged table header"},
        {"CUTC0.DB", employee.substr(0, 0xC0), ": damaged table header"},
        {"CUTDD.DB", employee.substr(0, 0xDD), ": damaged table header"},
        {"FIELDS200.DB", tooManyFields, ": damaged table header"},
        {"FIELDS4.DB", oneFieldMore, ": damaged table header"},
        {"CUT1F.DBF", dbase.substr(0, 0x1F), " is not a dBASE table"},
        {"CUT40.DBF", dbase.substr(0, 0x40), ": damaged table header"},
        {"CUTE0.DBF", dbase.substr(0, 0xE0), ": damaged table header"},
        {"NOEND.DBF", noTerminator, ": damaged table header"},
        {"PASTEND.DBF", dbaseHeaderPastEnd, ": damaged table header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf(c.name);
        WriteBytes(path, c.bytes);
        EXPECT_EQ(TableError(path), path + c.message);
    }

    const std::string missing = PathOf("MISSING.DB");
    EXPECT_EQ(TableError(missing), "Cannot open table " + missing + ": file not found");
    // A directory bearing a table's name is reported the same way as a missing file.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("FOLDER.DB"));
    const std::string folder = PathOf("FOLDER.DB");
    EXPECT_EQ(TableError(folder), "Cannot open table " + folder + ": file not found");
}

TEST_F(TableFilesTest, OnlyTheHeaderIsRead) {
    // The data blocks do not matter to the field list: a copy cut right after
    // the header, or with megabytes of data after it, lists the same fields.
    const std::string employee = ReadBytes(TableSample("EMPLOYEE.DB"));
    ExpectFields(ReadTableFields(Copy("EMPLOYEE.DB", "SAME.DB")), EmployeeFields);
    const std::string cut = PathOf("CUT.DB");
    // 0xDE bytes is exactly the sample's header, the same size the crash test below walks.
    WriteBytes(cut, employee.substr(0, 0xDE));
    ExpectFields(ReadTableFields(cut), EmployeeFields);
    const std::string large = PathOf("LARGE.DB");
    // 4 << 20 appends 4 MiB of 0xFF bytes after the whole sample.
    WriteBytes(large, employee + std::string(4 << 20, '\xFF'));
    ExpectFields(ReadTableFields(large), EmployeeFields);
}

// Every header byte of each sample set to 0 and to 0xFF: each copy either
// reads or fails with a PlatformError naming the path, and never crashes.
TEST_F(TableFilesTest, DamagedHeaderBytesNeverCrash) {
    struct Case {
        const char* sample;
        std::size_t headerSize;
    };
    // Header sizes per sample; 0xE1 for the dBASE file reaches one past its 0x0D end mark at 0xE0.
    const Case cases[] = {{"EMPLOYEE.DB", 0xDE}, {"bcd.db", 0xF0}, {"DBASE4.dbf", 0xE1}};
    for (const Case& c : cases) {
        const std::string original = ReadBytes(TableSample(c.sample));
        // One path per sample, overwritten for each damaged copy.
        const std::string path = PathOf(c.sample);
        // Two values per byte, so EMPLOYEE.DB alone gives 2 × 0xDE = 444 copies.
        for (std::size_t at = 0; at < c.headerSize; ++at) {
            for (const unsigned value : {0x00u, 0xFFu}) {
                SCOPED_TRACE(std::string(c.sample) + " byte " + std::to_string(at) + " = " +
                             std::to_string(value));
                std::string bytes = original;
                Put8(bytes, at, value);
                WriteBytes(path, bytes);
                // A read that succeeds must still give type codes within 0 to 16 and positive
                // widths; any exception other than PlatformError escapes, and gtest fails the
                // test.
                try {
                    for (const TableField& field : ReadTableFields(path)) {
                        EXPECT_GE(field.DataType, 0);
                        EXPECT_LT(field.DataType, 17);
                        EXPECT_GT(field.DisplayWidth, 0);
                    }
                } catch (const PlatformError& error) {
                    EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
                }
            }
        }
    }
}

}  // namespace
