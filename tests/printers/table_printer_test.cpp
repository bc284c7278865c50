// The table printer: the field listing of a table file and its failures.
#include <QDateTime>
#include <QFile>
#include <QLineEdit>

#include "platform/base/errors.h"
#include "platform/base/file_names.h"
#include "platform/base/short_text.h"
#include "printers/file_printers.h"
#include "tests/printers/printer_test_support.h"

namespace {

using List = std::vector<std::string>;

// Each case copies a sample table into a fresh folder and expects this buffer listing: the name as
// chosen, a blank line, the column heading, then one "number -- type -- size -- name" line per
// field.
TEST(TablePrinter, ListsTheFieldsOfTheTable) {
    struct Case {
        const char* sample;
        // This is the text typed into the form, which may differ from the file on disk in folder
        // and in letter case.
        const char* name;  // as the form names it
        List fields;
    };
    const Case cases[] = {
        {"EMPLOYEE.DB",
         "EMPLOYEE.DB",
         {"1 -- String -- 2 -- Store #", "2 -- SmallInteger -- 6 -- Employee #",
          "3 -- String -- 20 -- Employee Name"}},
        {"DBASE4.dbf",
         "data\\dbase4.DBF",
         {"1 -- String -- 254 -- CHAR", "2 -- Float -- 10 -- FLOAT", "3 -- Float -- 10 -- NUM",
          "4 -- Date -- 10 -- DATE", "5 -- Boolean -- 5 -- LOGIC", "6 -- Memo -- 10 -- MEMO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        FilePrinterFixture fixture;
        // A chosen name holding a backslash points into the data subfolder, so the sample goes to
        // "data/" under its own spelling. For example, "data\\dbase4.DBF" puts the sample at
        // "data/DBASE4.dbf", and the printer is still expected to find it. A name with no
        // backslash puts the sample at the folder's top level.
        const std::string onDisk = std::string(c.name).find('\\') == std::string::npos
                                       ? std::string(c.sample)
                                       : "data/" + std::string(c.sample);
        folder.CopyIn(SourceData(std::string("tables/") + c.sample), onDisk);
        fixture.Choose(c.name);
        PrintTableStructure(fixture.form);

        List expected = {c.name, " ", "[ Type -- Size -- Name ]"};
        expected.insert(expected.end(), c.fields.begin(), c.fields.end());
        EXPECT_EQ(BufferLines(fixture.form.memo1), expected);
        // A readable table gives exactly one printed document.
        EXPECT_EQ(fixture.Documents(), 1);
        EXPECT_EQ(fixture.form.Edit1->text().toStdString(), c.name);
        // The job's file name and header title keep the name as chosen, not the spelling on disk.
        EXPECT_EQ(PrintJob.FileName, c.name);
        EXPECT_EQ(PrintJob.HeaderTitle, c.name);
    }
}

TEST(TablePrinter, TheDateIsTheTableFilesDate) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    folder.CopyIn(SourceData("tables/EMPLOYEE.DB"), "data/EMPLOYEE.DB");
    // A known moment, so the job's date can only have come from the file itself.
    const QDateTime when(QDate(2001, 2, 3), QTime(4, 5, 6));
    {
        // The QFile lives in its own block, so the file is closed before the printer opens it.
        QFile file(QString::fromStdString(folder.Path("data/EMPLOYEE.DB")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // Both fields are set in advance: the file date must be replaced, while the running page is
    // expected to show up unchanged as "#4" in the header.
    PrintJob.FileDate = "the form's date";
    PrintJob.RunningPage = 4;
    fixture.Choose("data\\employee.db");
    PrintTableStructure(fixture.form);
    EXPECT_EQ(PrintJob.FileDate, DateTimeText(when));
    // The title upper-cased beside the table file's date.
    EXPECT_EQ(Headers(fixture.surface),
              List{"[UNIT PAGE 1 OF 1] [DATA\\EMPLOYEE.DB - " + UpperAscii(DateTimeText(when)) +
                   "] [RUNNING PAGE #4]"});
    // The header upper-cases the title, but the first printed line keeps the chosen name's own
    // case.
    EXPECT_EQ(TextsOf(PrintedLines(fixture.surface)).at(0), "data\\employee.db");
}

// An unreadable file and a missing file must both throw before anything is printed or changed.
TEST(TablePrinter, ATableThatCannotBeReadRaisesAndPrintsNothing) {
    struct Case {
        const char* what;
        const char* sample;  // nullptr: no file at all
    };
    const Case cases[] = {
        {"not a table", "Thumbs.db"},
        {"no file", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        FilePrinterFixture fixture;
        if (c.sample)
            folder.CopyIn(SourceData(std::string("tables/") + c.sample), "T.db");
        // This text is put in the buffer first, so the test can show that a failure leaves the
        // buffer untouched.
        fixture.form.memo1.Append("the form's text");
        fixture.Choose("T.db");
        try {
            PrintTableStructure(fixture.form);
            ADD_FAILURE() << "no error";
        } catch (const PlatformError& error) {
            // The error message must name the file that failed.
            EXPECT_NE(std::string(error.what()).find("T.db"), std::string::npos) << error.what();
        }
        EXPECT_EQ(fixture.Documents(), 0);
        EXPECT_EQ(BufferLines(fixture.form.memo1), List{"the form's text"});
        EXPECT_EQ(fixture.form.Edit1->text(), "T.db");
    }
}

}  // namespace
