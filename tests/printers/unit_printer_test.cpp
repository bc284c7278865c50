// The unit printer: the nine declaration scan rules on short units, and what
// a unit run leaves in the job and the lists.
#include <QProgressBar>

#include "printers/file_printers.h"
#include "tests/printers/printer_test_support.h"

namespace {

using List = std::vector<std::string>;

// Each case gives the unit's lines and the expected contents of the three declaration lists.
struct ScanCase {
    const char* what;
    std::initializer_list<std::string> lines;
    List constants;  // ListBox6
    List records;    // ListBox4
    List variables;  // ListBox5
};

// The fields are listed in the order ScanUnit fills them: ListBox3, 4, 5 and 6.
struct ScanResult {
    List procedures, records, variables, constants;
};

List Entries(const WorkList& list) {
    return list.Items();
}

// The lines are written to scan.pas in a fresh folder, the file is printed, and the four list
// boxes are read back.
ScanResult ScanUnit(std::initializer_list<std::string> lines) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    folder.Write("scan.pas", Lines(lines));
    fixture.Choose("scan.pas");
    PrintUnit(fixture.form);
    return {Entries(fixture.form.ListBox3), Entries(fixture.form.ListBox4),
            Entries(fixture.form.ListBox5), Entries(fixture.form.ListBox6)};
}

// With 251 x's, "1 - var " plus the tail is 259 characters, so the numbered entry must be cut to
// 255.
const std::string LongTail(251, 'x');

// Var rules shown by the cases: a line with VAR in any case, at column 1 or after a blank, opens a
// section and is listed as "line - text", keeping its own leading blanks. The lines that follow
// are listed unnumbered until an empty line or a line with no colon. A capital PROCEDURE heading
// ends the section. Any VAR-bearing line inside a section, such as Variant1, is numbered. Only the
// first VAR on a line counts, and a tab, or a VAR right after "(", opens nothing.
TEST(UnitScan, DeclarationListsFollowTheLineTests) {
    // Const and record rules shown by the cases: a const section runs up to and including the
    // first line with a semicolon, and an opening line with its own semicolon is listed alone. A
    // record needs an equals sign on its line or on the line before, as written. RecordCount opens
    // a record that lasts until a line holding END. A field named Sender ends the record, and
    // RECORD right after a quote opens nothing.
    const ScanCase cases[] = {
        {"var alone, two declarations, an empty line ends the section",
         {"var", "  A: Integer;", "  B: string;", "", "  C: Byte;"},
         {},
         {},
         {"1 - var", "  A: Integer;", "  B: string;"}},
        {"var in any case", {"Var", "  A: Integer;"}, {}, {}, {"1 - Var", "  A: Integer;"}},
        {"an indented var keeps its blanks after the number",
         {"unit U;", "  var", "    A: Integer;"},
         {},
         {},
         {"2 -   var", "    A: Integer;"}},
        {"a tab before var is no blank", {"\tvar", "  A: Integer;"}, {}, {}, {}},
        {"var at the end of a line after a blank",
         {"x var", "  A: Integer;"},
         {},
         {},
         {"1 - x var", "  A: Integer;"}},
        {"a line without a colon ends the section",
         {"var", "  A: Integer;", "begin", "  B: Integer;"},
         {},
         {},
         {"1 - var", "  A: Integer;"}},
        {"lower-case procedure with a var parameter opens a section",
         {"procedure P(A: Integer; var B: Integer);", "begin"},
         {},
         {},
         {"1 - procedure P(A: Integer; var B: Integer);"}},
        {"capital PROCEDURE ends the section and opens it again",
         {"PROCEDURE P(A: Integer; var B: Integer);"},
         {},
         {},
         {"1 - PROCEDURE P(A: Integer; var B: Integer);"}},
        {"var right after the parenthesis opens nothing",
         {"procedure P(var B: Integer);"},
         {},
         {},
         {}},
        {"a lower-case heading with a colon stays in an open section",
         {"var", "  X: Integer;", "procedure P(A: Integer);", "begin"},
         {},
         {},
         {"1 - var", "  X: Integer;", "procedure P(A: Integer);"}},
        {"a capital heading ends an open section",
         {"var", "  X: Integer;", "PROCEDURE P(A: Integer);", "  Y: Integer;"},
         {},
         {},
         {"1 - var", "  X: Integer;"}},
        {"Variant1 inside a section is numbered",
         {"var", "  X: Integer;", "  Variant1: Integer;"},
         {},
         {},
         {"1 - var", "  X: Integer;", "3 -   Variant1: Integer;"}},
        {"Variant1 opens no section", {"  Variant1: Integer;", "  X: Integer;"}, {}, {}, {}},
        {"only the first VAR of a line is looked at",
         {"  Invariant: Integer; var X: Byte;", "  Y: Integer;"},
         {},
         {},
         {}},
        {"Variants in column 1 opens a section",
         {"Variants: Integer;", "  Y: Byte;"},
         {},
         {},
         {"1 - Variants: Integer;", "  Y: Byte;"}},
        {"a long numbered entry is cut at 255",
         {"var " + LongTail},
         {},
         {},
         {("1 - var " + LongTail).substr(0, 255)}},

        {"const section ends at the first line with a semicolon",
         {"const", "  A = 1;", "  B = 2;"},
         {"const", "  A = 1;"},
         {},
         {}},
        {"a const line with its own semicolon is listed alone",
         {"const A = 1;", "  B = 2;"},
         {"const A = 1;"},
         {},
         {}},
        {"CONST in capitals and a const section spanning lines",
         {"  CONST", "  A = [1,", "       2];", "  B = 3;"},
         {"  CONST", "  A = [1,", "       2];"},
         {},
         {}},
        {"const after the parenthesis opens nothing",
         {"procedure P(const A: Integer);", "  X = 1;"},
         {},
         {},
         {}},
        {"const after a semicolon and a blank opens a section, listed alone",
         {"procedure P(A: Integer; const B: Integer);", "  X = 1;"},
         {"procedure P(A: Integer; const B: Integer);"},
         {},
         {}},
        {"a word that begins with const opens nothing after a blank",
         {"x Constant", "  A = 1;"},
         {},
         {},
         {}},
        {"Constants in column 1 opens a section",
         {"Constants", "  A = 1;", "  B = 2;"},
         {"Constants", "  A = 1;"},
         {},
         {}},

        {"record opened by an equals sign on its line",
         {"type", "  TRec = record", "    A: Integer;", "  end;", "  TOther = Integer;"},
         {},
         {"  TRec = record", "    A: Integer;", "  end;"},
         {}},
        {"record opened by an equals sign on the line before",
         {"type", "  TRec =", "    record", "      A: Integer;", "    end;", "  X = 1;"},
         {},
         {"    record", "      A: Integer;", "    end;"},
         {}},
        {"a field called Sender ends the record",
         {"  TRec = record", "    Sender: TObject;", "    B: Integer;", "  end;"},
         {},
         {"  TRec = record", "    Sender: TObject;"},
         {}},
        {"a record-count assignment opens a record until a line holds END",
         {"begin", "  n := Table1.RecordCount;", "  Inc(n);", "  Show(n);", "end;", "x := 1;"},
         {},
         {"  n := Table1.RecordCount;", "  Inc(n);", "  Show(n);", "end;"},
         {}},
        {"RECORD right after a quote opens nothing",
         {"x := 1;", "  S := 'Record count';", "  Inc(n);"},
         {},
         {},
         {}},
        {"a quote elsewhere on the line does not matter",
         {"x := 1;", "  S := 'count'; n := RecordCount;", "  Inc(n);", "end;"},
         {},
         {"  S := 'count'; n := RecordCount;", "  Inc(n);", "end;"},
         {}},
        {"a record on the first line needs its own equals sign",
         {"  record", "    A: Integer;", "  end;"},
         {},
         {},
         {}},
        {"a record on the first line with its equals sign",
         {"TRec = record", "  A: Integer;", "end;"},
         {},
         {"TRec = record", "  A: Integer;", "end;"},
         {}},
        {"the line before counts as written, not upper-cased",
         {"  TRec = packed", "  record", "    A: Integer;", "  end;"},
         {},
         {"  record", "    A: Integer;", "  end;"},
         {}},
        {"a record line that also ends it is listed alone",
         {"  TEmpty = record end;", "  X: Integer;"},
         {},
         {"  TEmpty = record end;"},
         {}},

        {"one line in three lists",
         {"var", "  R: record A: Integer; end = (A: 1); const"},
         {"  R: record A: Integer; end = (A: 1); const"},
         {"  R: record A: Integer; end = (A: 1); const"},
         {"1 - var", "  R: record A: Integer; end = (A: 1); const"}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder and fixture through ScanUnit, so no state from one case
        // reaches the next.
        const ScanResult result = ScanUnit(c.lines);
        EXPECT_EQ(result.constants, c.constants);
        EXPECT_EQ(result.records, c.records);
        EXPECT_EQ(result.variables, c.variables);
        // None of these units has an implementation line, and the procedure list stays empty for
        // all of them.
        EXPECT_EQ(result.procedures, List{});
    }
}

// The renderer fills the procedure list while PrintUnit walks the lines; the
// unit printer only empties it first.
TEST(UnitScan, ProcedureHeadingsOfTheImplementationPart) {
    const ScanResult result =
        ScanUnit({"unit U;", "interface", "procedure A;", "implementation", "procedure A;", "begin",
                  "end;", "procedure B(var X: Integer);", "begin", "end;", "end."});
    EXPECT_EQ(result.procedures, (List{"5 - procedure A;", "8 - procedure B(var X: Integer);"}));
    EXPECT_TRUE(result.variables.empty());
}

// The unit printer leaves the style alone before the first line: a comment
// still open where the last file ended runs on; anything else turns plain.
TEST(UnitPrinter, AnOpenCommentRunsIntoTheUnitsFirstLine) {
    // Style 1 carries into the first line as an open comment, which the "}" closes; with styles 2
    // and 3 the first line is plain.
    struct Case {
        int16_t styleBefore;
        const char* firstLine;
        const char* secondLine;
    };
    const Case cases[] = {
        {1, "IIIIIIIII", "BBBBB"},
        {2, ".........", "BBBBB"},
        {3, ".........", "BBBBB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.styleBefore);
        ScratchFolder folder;
        FilePrinterFixture fixture;
        fixture.Set({.boxes = true});
        // The "}" ends the first line, so only a comment carried over from before colours that
        // line italic.
        folder.Write("u.pas", Lines({"x := 1; }", "begin"}));
        fixture.Choose("u.pas");
        PrintJob.TextStyle = c.styleBefore;
        PrintUnit(fixture.form);
        const std::vector<PrintedLine> lines = PrintedLines(fixture.surface);
        ASSERT_EQ(lines.size(), 2u);
        // The style string has one letter per character: "I" for italic, "." for plain and "B" for
        // bold.
        EXPECT_EQ(lines[0].styles, c.firstLine);
        EXPECT_EQ(lines[1].styles, c.secondLine);
    }
}

// All four flags are set beforehand; PrintUnit must clear them, or these lines would be listed as
// var, const or record entries.
TEST(UnitPrinter, ScanFlagsStartFalseWithEveryUnit) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    // A section or record left open by an earlier unit must not list these lines.
    folder.Write("next.pas", Lines({"  A: Integer;", "  B = 1;"}));
    fixture.Choose("next.pas");
    PrintJob.InVarSection = true;
    PrintJob.InConstSection = true;
    PrintJob.InRecord = true;
    PrintJob.InString = true;
    PrintUnit(fixture.form);
    EXPECT_TRUE(fixture.form.ListBox4.Empty());
    EXPECT_TRUE(fixture.form.ListBox5.Empty());
    EXPECT_TRUE(fixture.form.ListBox6.Empty());
}

// ListBox1 keeps its entry while ListBox2 to ListBox6 are emptied before the unit is scanned.
TEST(UnitPrinter, EmptiesItsListsButKeepsTheProjectsUnitList) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    folder.Write("u.pas", Lines({"unit U;"}));
    fixture.Choose("u.pas");
    for (WorkList* list : {&fixture.form.ListBox1, &fixture.form.ListBox2, &fixture.form.ListBox3,
                           &fixture.form.ListBox4, &fixture.form.ListBox5, &fixture.form.ListBox6})
        list->Add("left over");
    PrintUnit(fixture.form);
    EXPECT_EQ(Entries(fixture.form.ListBox1), List{"left over"});
    for (const WorkList* list :
         {&fixture.form.ListBox2, &fixture.form.ListBox3, &fixture.form.ListBox4,
          &fixture.form.ListBox5, &fixture.form.ListBox6})
        EXPECT_TRUE(list->Empty());
}

// A unit with no lines still opens and closes one document on a single page, and it leaves
// LineCount at 0.
TEST(UnitPrinter, AUnitWithNoLinesPrintsOneFrameAndEndsAtOneHundred) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    folder.Write("empty.pas", "");
    fixture.Choose("empty.pas");
    PrintUnit(fixture.form);
    EXPECT_EQ(fixture.Documents(), 1);
    EXPECT_EQ(fixture.surface.Count(SurfaceOp::EndDoc), 1);
    EXPECT_EQ(fixture.surface.Count(SurfaceOp::NewPage), 0);
    EXPECT_EQ(fixture.form.Gauge1->value(), 100);
    EXPECT_EQ(PrintJob.LineCount, 0);
    EXPECT_TRUE(fixture.form.ListBox5.Empty());
}

// With the options off, the .DFM beside the unit is not printed, so one unit gives one document.
TEST(UnitPrinter, OneDocumentPerUnitWithTheOptionsOff) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    folder.Write("u.pas", Lines({"unit U;", "var", "  A: Integer;", "end."}));
    folder.Write("u.DFM", "not looked at with the options off");
    fixture.Choose("u.pas");
    PrintUnit(fixture.form);
    EXPECT_EQ(fixture.Documents(), 1);
    EXPECT_EQ(PrintJob.FileName, "u.pas");
    EXPECT_EQ(PrintJob.HeaderTitle, "u.pas");
    EXPECT_EQ(fixture.form.Gauge1->value(), 100);
}

}  // namespace
