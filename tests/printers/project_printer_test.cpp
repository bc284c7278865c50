// The project printer: which lines name a unit, and how the named units print.
#include <QLineEdit>
#include <QProgressBar>

#include "printers/file_printers.h"
#include "tests/printers/printer_test_support.h"

namespace {

using List = std::vector<std::string>;

TEST(ProjectUnitReferences, TheFirstQuotedTextOfALineWithIN) {
    struct Case {
        const char* what;
        std::string line;
        List units;
    };
    const Case cases[] = {
        {"a uses-clause line with a brace comment",
         "  Hellof in 'Hellof.pas' {Form1},",
         {"Hellof.pas"}},
        {"a parenthesis-star comment skips the line", "  Hellof in 'Hellof.pas' (*Form1*),", {}},
        {"the word in in capitals", "  Unit2 IN 'Unit2.pas';", {"Unit2.pas"}},
        {"IN inside MAIN is enough", "  Application.Title := 'Main';", {"Main"}},
        {"in inside a name in lower case", "  Maintain := 'x.pas';", {"x.pas"}},
        {"one quote only", "  Hellof in 'Hellof.pas", {}},
        {"two quoted texts: the first", "  A in 'a.pas' {'b.pas'}", {"a.pas"}},
        {"an empty quoted text", "  A in '',", {""}},
        {"no IN at all", "  Forms, 'x.pas';", {}},
        {"IN without a quote", "begin", {}},
        {"an opening parenthesis-star anywhere", "  A in 'a.pas'; x := f(*y);", {}},
        {"the quote may stand before IN", "  'a.pas' in", {"a.pas"}},
        {"a backslash name", "  Foo in 'units\\Foo.pas',", {"units\\Foo.pas"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        FilePrinterFixture fixture;
        folder.Write("p.dpr", Lines({"program P;", c.line, "end."}));
        fixture.Choose("p.dpr");
        PrintProject(fixture.form);
        EXPECT_EQ(fixture.form.ListBox1.Items(), c.units);
        EXPECT_EQ(fixture.Documents(), 1) << "no named unit exists";
        EXPECT_EQ(fixture.form.Gauge1->value(), 100);
    }
}

TEST(ProjectPrinter, ListedUnitsThatExistPrintInOrderMissingOnesSilently) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    folder.Write("p.dpr", Lines({"program P;", "uses", "  A in 'a.pas',", "  Gone in 'gone.pas',",
                                 "  B in 'b.pas',", "  A in 'a.pas',", "  E in '';", "end."}));
    folder.Write("a.pas", Lines({"unit A;", "var", "  X: Integer;", "end."}));
    folder.Write("b.pas", Lines({"unit B;", "end."}));
    fixture.Choose("p.dpr");
    PrintProject(fixture.form);

    EXPECT_EQ(fixture.form.ListBox1.Items(), (List{"a.pas", "gone.pas", "b.pas", "a.pas", ""}));
    EXPECT_EQ(fixture.Documents(), 4) << "the project, a.pas, b.pas and a.pas again";
    EXPECT_EQ(fixture.surface.Count(SurfaceOp::EndDoc), 4);
    // The last entry names no file: FileName moved on, the title stayed with a.pas.
    EXPECT_EQ(PrintJob.FileName, "");
    EXPECT_EQ(PrintJob.HeaderTitle, "a.pas");
    EXPECT_EQ(fixture.form.ListBox5.Items(), (List{"2 - var", "  X: Integer;"}));
}

TEST(ProjectPrinter, AUnitPastTheOldTextLimitPrintsAndTheNextUnitFollows) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    folder.Write("p.dpr", Lines({"program P;", "uses", "  Big in 'big.pas',", "  B in 'b.pas';"}));
    std::string big = "unit Big;\r\nvar\r\n";
    for (int i = 0; i < 3000; ++i)
        big += "  V" + std::to_string(i) + ": Integer;\r\n";
    ASSERT_GT(big.size(), 32758u);
    folder.Write("big.pas", big + "end.\r\n");
    folder.Write("b.pas", Lines({"unit B;", "end."}));
    fixture.Choose("p.dpr");
    PrintProject(fixture.form);

    EXPECT_EQ(fixture.Documents(), 3) << "the project, big.pas and b.pas";
    EXPECT_EQ(PrintJob.FileName, "b.pas");
    const auto lines = PrintedLines(fixture.surface);
    int bigLines = 0;
    for (const PrintedLine& line : lines)
        bigLines += line.document == 2 ? 1 : 0;
    EXPECT_EQ(bigLines, 3003);
}

TEST(ProjectPrinter, NamesResolveAgainstTheCurrentFolderWithoutRegardToCase) {
    struct Case {
        const char* what;
        const char* onDisk;
        const char* named;
    };
    const Case cases[] = {
        {"the sample project's upper-case unit", "HELLOF.PAS", "Hellof.pas"},
        {"a backslash path", "units/Foo.pas", "units\\Foo.pas"},
        {"a backslash path in another case", "Units/FOO.PAS", "units\\Foo.pas"},
        {"a slash path", "units/Foo.pas", "units/Foo.pas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        FilePrinterFixture fixture;
        folder.Write("p.dpr", Lines({"uses", std::string("  X in '") + c.named + "';"}));
        folder.Write(c.onDisk, Lines({"unit X;", "var", "  Y: Integer;", "end."}));
        fixture.Choose("p.dpr");
        PrintProject(fixture.form);
        EXPECT_EQ(fixture.Documents(), 2);
        // Headers and the status line show the name as the project writes it.
        EXPECT_EQ(PrintJob.HeaderTitle, c.named);
        EXPECT_EQ(fixture.form.Edit1->text().toStdString(), c.named);
        EXPECT_EQ(fixture.form.ListBox5.Items(), (List{"2 - var", "  Y: Integer;"}));
    }
}

TEST(ProjectPrinter, TheSampleProjectPrintsWithItsUnitSummaryAndForm) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    fixture.Set({.includeDfm = true, .summary = true});
    const std::string sample = std::string(QOR_SOURCE_DIR) + "/tests/data/projects/hello/";
    for (const char* name : {"HELLO.DPR", "HELLOF.PAS", "HELLOF.DFM"})
        folder.CopyIn(sample + name, name);
    fixture.Choose("HELLO.DPR");
    PrintProject(fixture.form);

    EXPECT_EQ(fixture.form.ListBox1.Items(), List{"Hellof.pas"});
    EXPECT_EQ(fixture.Documents(), 4) << "project, unit, summary, form";
    EXPECT_EQ(PrintJob.FormFileName, "Hellof.DFM");
    EXPECT_EQ(fixture.form.ListBox5.Items(), (List{"20 - var", "  Form1: TForm1;"}));
    EXPECT_FALSE(folder.Exists("HELLOF.$$$")) << "the converted form is deleted";
    EXPECT_EQ(fixture.form.Edit1->text(), "Hellof.DFM");
}

TEST(ProjectPrinter, EachUnitGetsItsOwnListsAndSummary) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    fixture.Set({.summary = true});
    folder.Write("p.dpr", Lines({"uses", "  A in 'a.pas',", "  B in 'b.pas';"}));
    folder.Write("a.pas", Lines({"const", "  A = 1;"}));
    folder.Write("b.pas", Lines({"var", "  B: Integer;"}));
    fixture.Choose("p.dpr");
    PrintProject(fixture.form);
    EXPECT_EQ(fixture.Documents(), 5);
    EXPECT_TRUE(fixture.form.ListBox6.Empty()) << "b.pas started its lists afresh";
    EXPECT_EQ(BufferLines(fixture.form.memo1),
              (List{"SUMMARY of ", "b.pas", " ", "Total Page  :1", "Total Lines :2", " ", " ", " ",
                    "[ The Variable List ]", "1 - var", "  B: Integer;", " "}));
}

TEST(ProjectPrinter, AMissingFormsMessageLastsUntilTheNextFileLoads) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    fixture.Set({.includeDfm = true});
    folder.Write("p.dpr", Lines({"uses", "  A in 'a.pas',", "  B in 'b.pas';"}));
    folder.Write("a.pas", Lines({"unit A;"}));
    folder.Write("b.pas", Lines({"unit B;"}));
    folder.CopyIn(SourceData("forms/MainSDI.dfm"), "b.dfm");
    fixture.Choose("p.dpr");
    PrintProject(fixture.form);
    EXPECT_EQ(fixture.Documents(), 4) << "project, a.pas, b.pas, b.DFM";
    EXPECT_EQ(fixture.form.LastStatus, "b.DFM");
}

}  // namespace
