// The closing steps of a unit: the summary listing and the form follow-up.
#include <QLineEdit>
#include <QProgressBar>

#include "platform/base/short_text.h"
#include "printers/file_printers.h"
#include "tests/printers/printer_test_support.h"

namespace {

using List = std::vector<std::string>;

// One case of the listing test: the entries loaded into the four list boxes (constants, records,
// variables, procedures) and the whole memo expected afterwards.
struct SummaryCase {
    const char* what;
    List constants, records, variables, procedures;
    List expected;
};

// Each case builds a fresh fixture, fills the lists, runs PrintUnitSummary alone and checks both
// the memo text and which print-job fields it changed.
TEST(UnitSummary, LinesOfTheListing) {
    // Every summary opens with these six lines; "Total Page  :3" and "Total Lines :120" come from
    // the TotalPages of 3 and LineCount of 120 set on the print job below.
    const List totals = {"SUMMARY of ",    "Unit1.pas",        " ",
                         "Total Page  :3", "Total Lines :120", " "};
    // Appends a case's section lines after the six opening lines, so each expected listing is
    // written out only from the seventh line on.
    auto with = [&totals](List rest) {
        List lines = totals;
        lines.insert(lines.end(), rest.begin(), rest.end());
        return lines;
    };
    // Traced through the cases, the constant, record and variable sections always end with one
    // blank line, and an empty one leaves only that blank. The procedure section adds nothing when
    // empty and has no blank after its entries. So three empty lists plus an empty procedure list
    // give 6 + 3 = 9 lines.
    const SummaryCase cases[] = {
        {"all lists empty: nine lines", {}, {}, {}, {}, with({" ", " ", " "})},
        {"only procedures: four blank lines after the totals",
         {},
         {},
         {},
         {"9 - procedure A;"},
         with({" ", " ", " ", "[ The Procedure List ]", "9 - procedure A;"})},
        {"all lists full, no blank line after the procedures",
         {"const", "  A = 1;"},
         {"  R = record", "  end;"},
         {"1 - var", "  X: Integer;"},
         {"9 - procedure A;", "12 - function B: Integer;"},
         with({"[ The Constant List ]", "const", "  A = 1;", " ", "[ The Record List ]",
               "  R = record", "  end;", " ", "[ The Variable List ]", "1 - var", "  X: Integer;",
               " ", "[ The Procedure List ]", "9 - procedure A;", "12 - function B: Integer;"})},
        {"only records",
         {},
         {"  R = record end;"},
         {},
         {},
         with({" ", "[ The Record List ]", "  R = record end;", " ", " "})},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.what);
        FilePrinterFixture fixture;
        // The job is set as printing the unit would leave it, so the checks below can show that
        // the summary replaces only HeaderTitle.
        PrintJob.FileName = "Unit1.pas";
        PrintJob.HeaderTitle = "Unit1.pas";
        PrintJob.TotalPages = 3;
        PrintJob.LineCount = 120;
        PrintJob.FileDate = "the unit's date";
        // The status set here is expected to be unchanged once the summary is printed.
        fixture.form.SetStatus("Unit1.pas");
        // ListBox6 takes constants, ListBox4 records, ListBox5 variables and ListBox3 procedures;
        // this matches the order of the section headings in the expected listings.
        for (const auto& [list, entries] : {std::pair{&fixture.form.ListBox6, c.constants},
                                            {&fixture.form.ListBox4, c.records},
                                            {&fixture.form.ListBox5, c.variables},
                                            {&fixture.form.ListBox3, c.procedures}})
            for (const std::string& entry : entries)
                list->Add(entry);

        PrintUnitSummary(fixture.form);

        // The summary is built in memo1 and printed from there as exactly one document.
        EXPECT_EQ(BufferLines(fixture.form.memo1), c.expected);
        // Only the title switches to "summary"; file name and date stay the unit's, so the
        // summary's page header shows the unit's date.
        EXPECT_EQ(PrintJob.HeaderTitle, "summary");
        EXPECT_EQ(PrintJob.FileName, "Unit1.pas");
        EXPECT_EQ(PrintJob.FileDate, "the unit's date");
        EXPECT_EQ(fixture.form.Edit1->text(), "Unit1.pas");
        EXPECT_EQ(fixture.Documents(), 1);
        // The lists stay for whoever reads them next.
        EXPECT_EQ(fixture.form.ListBox3.Items(), c.procedures);
    }
}

// With the summary option on, PrintUnit follows the unit with a summary whose totals count the
// unit's own lines and pages.
TEST(UnitSummary, FollowsTheUnitWithItsOwnTotals) {
    struct Case {
        const char* what;
        std::string text;
        const char* pages;
        const char* lines;
    };
    // Each line is 9 bytes ("x := 1;" plus CR LF) and the loop adds 58 of them, so dropping the
    // first 9 bytes leaves 57 lines. 58 lines needing two pages and 57 fitting on one shows a page
    // holds 57 lines here.
    std::string sixtyLines;
    for (int i = 0; i < 58; ++i)
        sixtyLines += "x := 1;\r\n";
    const Case cases[] = {
        {"a unit with no lines", "", "Total Page  :0", "Total Lines :0"},
        {"58 lines on two pages", sixtyLines, "Total Page  :2", "Total Lines :58"},
        {"57 lines on one page", sixtyLines.substr(9), "Total Page  :1", "Total Lines :57"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        FilePrinterFixture fixture;
        fixture.Set({.summary = true});
        folder.Write("u.pas", c.text);
        fixture.Choose("u.pas");
        PrintUnit(fixture.form);
        const List lines = BufferLines(fixture.form.memo1);
        // Nine lines: the six opening lines plus the three blanks of empty sections, because
        // assignment lines fill none of the lists.
        ASSERT_EQ(lines.size(), 9u);
        EXPECT_EQ(lines[1], "u.pas");
        EXPECT_EQ(lines[3], c.pages);
        EXPECT_EQ(lines[4], c.lines);
        // The unit and then its summary.
        EXPECT_EQ(fixture.Documents(), 2);
        EXPECT_EQ(PrintJob.HeaderTitle, "summary");
    }
}

// With boxes on, each document gets a header; the summary's header keeps the unit's date and
// continues the running page count at 2.
TEST(UnitSummary, PrintsAsADocumentTitledSummaryWithTheUnitsDate) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    fixture.Set({.boxes = true, .summary = true});
    folder.Write("u.pas", Lines({"unit U;", "end."}));
    fixture.Choose("u.pas");
    PrintUnit(fixture.form);
    // Headers come out in capitals, so the date is compared upper-cased.
    const std::string date = UpperAscii(PrintJob.FileDate);
    EXPECT_EQ(Headers(fixture.surface),
              (List{"[UNIT PAGE 1 OF 1] [U.PAS - " + date + "] [RUNNING PAGE #1]",
                    "[UNIT PAGE 1 OF 1] [SUMMARY - " + date + "] [RUNNING PAGE #2]"}));
    const std::vector<PrintedLine> lines = PrintedLines(fixture.surface);
    // The unit's two lines come first, then the summary's nine, so the third printed line opens
    // the second document.
    ASSERT_EQ(lines.size(), 2u + 9u);
    EXPECT_EQ(lines[2].document, 2);
    EXPECT_EQ(lines[2].text, "SUMMARY of ");
    EXPECT_EQ(lines[3].text, "u.pas");
}

// The variable entry carries the line number of its "var" keyword (4 of the unit's 11 lines),
// while constants and records are listed without numbers.
TEST(UnitSummary, TheSummaryListsWhatTheUnitGathered) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    fixture.Set({.summary = true});
    folder.Write("u.pas", Lines({"unit U;", "const", "  A = 1;", "var", "  X: Integer;", "", "type",
                                 "  R = record", "  end;", "implementation", "end."}));
    fixture.Choose("u.pas");
    PrintUnit(fixture.form);
    EXPECT_EQ(BufferLines(fixture.form.memo1),
              (List{"SUMMARY of ", "u.pas", " ", "Total Page  :1", "Total Lines :11", " ",
                    "[ The Constant List ]", "const", "  A = 1;", " ", "[ The Record List ]",
                    "  R = record", "  end;", " ", "[ The Variable List ]", "4 - var",
                    "  X: Integer;", " "}));
}

// Only the extension after the last dot of the file's own name is replaced. A dot in a folder
// name, under either separator, is not taken as one, and a trailing dot leaves an empty extension
// to replace. No form file exists here, so nothing prints and the status reports the missing file.
TEST(UnitFormFollowUp, TheFormFileIsTheUnitsNameWithDFMInCapitals) {
    const std::pair<const char*, const char*> cases[] = {
        {"hello.pas", "hello.DFM"},           {"Unit1.INC", "Unit1.DFM"},
        {"noextension", "noextension.DFM"},   {"a.b.pas", "a.b.DFM"},
        {"units\\Foo.pas", "units\\Foo.DFM"}, {"my.units\\Foo", "my.units\\Foo.DFM"},
        {"my.units/Foo", "my.units/Foo.DFM"}, {"trailing.", "trailing.DFM"},
    };
    for (const auto& [unit, form] : cases) {
        SCOPED_TRACE(unit);
        ScratchFolder folder;
        FilePrinterFixture fixture;
        fixture.Choose(unit);
        PrintUnitForm(fixture.form);
        EXPECT_EQ(PrintJob.FileName, form);
        EXPECT_EQ(PrintJob.FormFileName, form);
        EXPECT_EQ(PrintJob.HeaderTitle, form);
        // The message as the code spells it.
        EXPECT_EQ(fixture.form.Edit1->text().toStdString(), std::string(form) + " file not find!");
        EXPECT_EQ(fixture.Documents(), 0);
    }
}

// Without the summary, the form prints as the second document and memo1 is left holding the form's
// text.
TEST(UnitFormFollowUp, SummaryOffIncludeDfmOnPrintsTheFormRightAfterTheUnit) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    fixture.Set({.includeDfm = true});
    folder.Write("mainsdi.pas", Lines({"unit MainSDI;", "end."}));
    folder.CopyIn(SourceData("forms/MainSDI.dfm"), "mainsdi.dfm");
    fixture.Choose("mainsdi.pas");
    PrintUnit(fixture.form);
    EXPECT_EQ(fixture.Documents(), 2);
    EXPECT_EQ(PrintJob.FormFileName, "mainsdi.DFM");
    EXPECT_EQ(PrintJob.HeaderTitle, "mainsdi.DFM");
    EXPECT_EQ(fixture.form.memo1.Line(0), "inherited SDIMainForm: TSDIMainForm");
    EXPECT_EQ(fixture.form.Edit1->text(), "mainsdi.DFM");
}

// The summary still prints before the form is looked for. The missing form adds no document,
// leaves the summary in memo1 and shows its message in both Edit1 and the last status.
TEST(UnitFormFollowUp, SummaryThenFormThenTheMissingFormsMessage) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    fixture.Set({.includeDfm = true, .summary = true});
    folder.Write("u.pas", Lines({"unit U;", "end."}));
    fixture.Choose("u.pas");
    PrintUnit(fixture.form);
    EXPECT_EQ(fixture.Documents(), 2) << "the unit and its summary";
    EXPECT_EQ(fixture.form.memo1.Line(0), "SUMMARY of ");
    EXPECT_EQ(fixture.form.Edit1->text(), "u.DFM file not find!");
    EXPECT_EQ(fixture.form.LastStatus, "u.DFM file not find!");
}

}  // namespace
