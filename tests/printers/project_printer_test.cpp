// The project printer: which lines name a unit, and how the named units print.
#include <QLineEdit>
#include <QProgressBar>

#include "platform/base/errors.h"
#include "printers/file_printers.h"
#include "tests/printers/printer_test_support.h"

namespace {

using List = std::vector<std::string>;

// Each document's title as its first page header shows it, with the running
// page of that header: "PROJECT1.LPR #1".
List DocumentTitles(const RecordingSurface& surface) {
    // Only first-page headers count, one per document. The title lies between the first "] [" and
    // the last " - ". The running page is everything after the last '#', and its closing bracket
    // is then popped: "[UNIT PAGE 1 OF 3] [A.PAS - x #5]" gives "A.PAS #5".
    List titles;
    for (const std::string& header : Headers(surface)) {
        if (header.rfind("[UNIT PAGE 1 OF ", 0) != 0)
            continue;
        const auto start = header.find("] [") + 3;
        const auto end = header.rfind(" - ");
        titles.push_back(header.substr(start, end - start) + " #" +
                         header.substr(header.rfind('#') + 1, std::string::npos));
        titles.back().pop_back();  // the closing bracket
    }
    return titles;
}

// The small Lazarus program of the test data: its .lpr names its units without
// "in"; the .lpi lists unit2.pas, a missing gone.pas, a text file, a unit of
// another project and forms\Unit1.pas (with its .lfm), unit2.pas again.
void CopyLazarusProgram(const ScratchFolder& folder) {
    // Write makes the forms folder, so forms/unit1.pas and its .lfm keep their place under it.
    for (const char* name : {"project1.lpr", "project1.lpi", "unit2.pas", "readme.txt",
                             "forms/unit1.pas", "forms/unit1.lfm"})
        folder.CopyIn(SourceData(std::string("projects/lazarus/") + name), name);
}

TEST(ProjectUnitReferences, TheFirstQuotedTextOfALineWithIN) {
    struct Case {
        const char* what;
        std::string line;
        List units;
    };
    // The cases show the rule. A line counts when it holds IN in any case anywhere, even inside a
    // word such as Main or Maintain. The first quoted text is taken, even when it stands before
    // IN. A line with "(*" anywhere gives nothing, as does a quote never closed, and '' gives an
    // empty name.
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
        // The case's line sits between a program heading and "end.", and no unit file is written.
        folder.Write("p.dpr", Lines({"program P;", c.line, "end."}));
        fixture.Choose("p.dpr");
        PrintProject(fixture.form);
        EXPECT_EQ(fixture.form.ListBox1.Items(), c.units);
        EXPECT_EQ(fixture.Documents(), 1) << "no named unit exists";
        // The progress bar still reaches 100 although nothing beyond the project printed.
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
    // The 3000 declarations take 16 to 19 bytes each, which pushes the text past the 32758 bytes
    // the assert checks.
    std::string big = "unit Big;\r\nvar\r\n";
    for (int i = 0; i < 3000; ++i)
        big += "  V" + std::to_string(i) + ": Integer;\r\n";
    ASSERT_GT(big.size(), 32758u);
    folder.Write("big.pas", big + "end.\r\n");
    folder.Write("b.pas", Lines({"unit B;", "end."}));
    fixture.Choose("p.dpr");
    PrintProject(fixture.form);

    EXPECT_EQ(fixture.Documents(), 3) << "the project, big.pas and b.pas";
    // FileName reaching b.pas shows that the unit after the long one still printed.
    EXPECT_EQ(PrintJob.FileName, "b.pas");
    const auto lines = PrintedLines(fixture.surface);
    int bigLines = 0;
    for (const PrintedLine& line : lines)
        bigLines += line.document == 2 ? 1 : 0;
    // The heading, var, 3000 declarations and "end." make 3003 lines, so none of big.pas was cut.
    EXPECT_EQ(bigLines, 3003);
}

TEST(ProjectPrinter, NamesResolveAgainstTheCurrentFolderWithoutRegardToCase) {
    struct Case {
        const char* what;
        const char* onDisk;
        const char* named;
    };
    // The name on disk may differ in case, and may use / where the project writes \; each must
    // still be found.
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
    // With Include DFM and the summary on, the unit brings its summary and its form.
    fixture.Set({.includeDfm = true, .summary = true});
    const std::string sample = std::string(QOR_SOURCE_DIR) + "/tests/data/projects/hello/";
    for (const char* name : {"HELLO.DPR", "HELLOF.PAS", "HELLOF.DFM"})
        folder.CopyIn(sample + name, name);
    fixture.Choose("HELLO.DPR");
    PrintProject(fixture.form);

    EXPECT_EQ(fixture.form.ListBox1.Items(), List{"Hellof.pas"});
    EXPECT_EQ(fixture.Documents(), 4) << "project, unit, summary, form";
    // The form's name is the unit's name as the project writes it, with .DFM, although the file on
    // disk is HELLOF.DFM.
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
    // Five documents: the project, then each unit followed by its summary.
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
    // Only b.pas has a form beside it. a.pas's form is missing, and the status must end on b.DFM,
    // the form printed after it.
    folder.CopyIn(SourceData("forms/MainSDI.dfm"), "b.dfm");
    fixture.Choose("p.dpr");
    PrintProject(fixture.form);
    EXPECT_EQ(fixture.Documents(), 4) << "project, a.pas, b.pas, b.DFM";
    EXPECT_EQ(fixture.form.LastStatus, "b.DFM");
}

TEST(ProjectPrinter, ALazarusProgramPrintsTheUnitsItsLpiListsChosenEitherWay) {
    struct Case {
        const char* chosen;
        // The printer to call: PrintProject for the .lpr, or PrintLazarusProject for the .lpi in
        // either case.
        void (*printer)(PrintHost&);
    };
    const Case cases[] = {
        {"project1.lpr", PrintProject},
        {"project1.lpi", PrintLazarusProject},
        {"PROJECT1.LPI", PrintLazarusProject},
    };
    // Holds the first case's printed lines; each later case must print exactly the same lines.
    List firstRun;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        ScratchFolder folder;
        CopyLazarusProgram(folder);
        FilePrinterFixture fixture;
        fixture.Set({.includeDfm = true});
        fixture.Choose(c.chosen);
        c.printer(fixture.form);

        // The .lpi's order, each unit once, the program and the text file left
        // out, the missing unit passed over; the running page counts on.
        EXPECT_EQ(DocumentTitles(fixture.surface),
                  (List{"PROJECT1.LPR #1", "UNIT2.PAS #2", "FORMS\\UNIT1.PAS #3",
                        "FORMS\\UNIT1.LFM #4"}));
        EXPECT_EQ(fixture.form.ListBox1.Items(),
                  (List{"unit2.pas", "gone.pas", "forms\\Unit1.pas"}));
        const List printed = TextsOf(PrintedLines(fixture.surface));
        ASSERT_FALSE(printed.empty());
        EXPECT_EQ(printed.front(), "program project1;");
        // The last four lines are the .lfm's text, so the form prints after its unit and ends the
        // run.
        EXPECT_EQ(List(printed.end() - 4, printed.end()),
                  (List{"object Form1: TForm1", "  Left = 300", "  Caption = 'Form1'", "end"}));
        if (firstRun.empty())
            firstRun = printed;
        EXPECT_EQ(printed, firstRun) << "the .lpi prints the same as its program";
    }
}

TEST(ProjectPrinter, AnLpiWithoutItsProgramPrintsItsUnits) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    // The .lpi lists main.lpr, which is not in the folder yet, so only a.pas prints and it starts
    // at running page 1.
    folder.Write("other.lpi", R"(<?xml version="1.0"?>
<CONFIG><ProjectOptions><Units Count="2">
  <Unit0><Filename Value="main.lpr"/><IsPartOfProject Value="True"/></Unit0>
  <Unit1><Filename Value="a.pas"/><IsPartOfProject Value="True"/></Unit1>
</Units></ProjectOptions></CONFIG>
)");
    folder.Write("a.pas", Lines({"unit A;", "end."}));
    fixture.Choose("other.lpi");
    PrintLazarusProject(fixture.form);
    EXPECT_EQ(DocumentTitles(fixture.surface), List{"A.PAS #1"});

    // The program the .lpi lists prints first when it is there.
    folder.Write("main.lpr", Lines({"program main;", "end."}));
    // A fresh fixture starts the running page at 1 again, and now main.lpr exists and leads.
    FilePrinterFixture again;
    again.Choose("other.lpi");
    PrintLazarusProject(again.form);
    EXPECT_EQ(DocumentTitles(again.surface), (List{"MAIN.LPR #1", "A.PAS #2"}));
}

TEST(ProjectPrinter, ADelphiPackagePrintsItsContainedUnits) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    // The requires clause names rtl and vcl without in, so only the contains clause's three units
    // are listed. src\b.pas is found on disk as src/B.PAS, and gone.pas is passed over.
    folder.Write("Tools.dpk",
                 Lines({"package Tools;", "", "{$R *.res}", "{$DESCRIPTION 'Small tools'}", "",
                        "requires", "  rtl,", "  vcl;", "", "contains", "  A in 'a.pas',",
                        "  Gone in 'gone.pas',", "  B in 'src\\b.pas';", "", "end."}));
    folder.Write("a.pas", Lines({"unit A;", "end."}));
    folder.Write("src/B.PAS", Lines({"unit B;", "end."}));
    fixture.Choose("Tools.dpk");
    PrintProject(fixture.form);
    EXPECT_EQ(fixture.form.ListBox1.Items(), (List{"a.pas", "gone.pas", "src\\b.pas"}));
    EXPECT_EQ(DocumentTitles(fixture.surface), (List{"TOOLS.DPK #1", "A.PAS #2", "SRC\\B.PAS #3"}));
}

TEST(ProjectPrinter, ALazarusPackagePrintsAsTextThenItsUnits) {
    struct Case {
        const char* what;
        bool numbered;  // Item1, Item2, ... as older files write them; else Item
    };
    const Case cases[] = {
        {"entries numbered as older files write them", true},
        {"entries as newer files write them", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        FilePrinterFixture fixture;
        struct File {
            const char* name;
            const char* type;  // nullptr: no type given
        };
        // Of these files, only a.pas, c.pp and d.p print, and a.pas only once. As the expected
        // titles show, the include, the form, the text file and the missing gone.pas do not print.
        const File files[] = {
            {"a.pas", "Unit"},    {"inc\\b.inc", "Include"}, {"c.pp", nullptr},
            {"gone.pas", "Unit"}, {"readme.txt", nullptr},   {"a.lfm", "LFM"},
            {"d.p", nullptr},     {"a.pas", "Unit"},
        };
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CONFIG>\n"
            "  <Package Version=\"5\">\n    <Name Value=\"tools\"/>\n"
            "    <Files Count=\"8\">\n";
        int number = 0;
        for (const File& f : files) {
            // Older files number the entries Item1 to Item8; newer ones name them all Item.
            const std::string item = c.numbered ? "Item" + std::to_string(++number) : "Item";
            xml += "      <" + item + ">\n        <Filename Value=\"" + f.name + "\"/>\n";
            if (f.type)
                xml += std::string("        <Type Value=\"") + f.type + "\"/>\n";
            xml += "      </" + item + ">\n";
        }
        xml += "    </Files>\n  </Package>\n</CONFIG>\n";
        folder.Write("tools.lpk", xml);
        // Every listed file except gone.pas exists, each with the same two-line text.
        for (const char* name : {"a.pas", "inc/b.inc", "c.pp", "readme.txt", "a.lfm", "d.p"})
            folder.Write(name, Lines({"unit X;", "end."}));
        fixture.Choose("tools.lpk");
        PrintLazarusPackage(fixture.form);

        EXPECT_EQ(DocumentTitles(fixture.surface),
                  (List{"TOOLS.LPK #1", "A.PAS #2", "C.PP #3", "D.P #4"}));
        const List printed = TextsOf(PrintedLines(fixture.surface));
        ASSERT_GT(printed.size(), 4u);
        // As a text file prints: indented, the XML as it stands.
        EXPECT_TRUE(printed[0].ends_with(" <?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
            << printed[0];
        EXPECT_TRUE(printed[3].ends_with("     <Name Value=\"tools\"/>")) << printed[3];
    }
}

TEST(ProjectPrinter, ADprojBesideTheProjectAddsTheUnitsTheDprDoesNotName) {
    ScratchFolder folder;
    FilePrinterFixture fixture;
    // The .dpr names Forms and Extra without in, so only Main.pas comes from it. The .dproj then
    // adds lib\Extra.pas and Gone.pas, and skips rtl.dcp and the already named Main.pas.
    folder.Write("Shop.dpr",
                 Lines({"program Shop;", "uses", "  Forms,", "  Main in 'Main.pas' {MainForm},",
                        "  Extra;", "begin", "end."}));
    folder.Write("Shop.dproj",
                 R"xml(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
    <PropertyGroup>
        <MainSource>Shop.dpr</MainSource>
    </PropertyGroup>
    <ItemGroup>
        <DelphiCompile Include="$(MainSource)">
            <MainSource>MainSource</MainSource>
        </DelphiCompile>
        <DCCReference Include="rtl.dcp"/>
        <DCCReference Include="Main.pas">
            <Form>MainForm</Form>
        </DCCReference>
        <DCCReference Include="lib\Extra.pas"/>
        <DCCReference Include="Gone.pas"/>
        <RcItem Include="Shop.res"/>
    </ItemGroup>
</Project>
)xml");
    folder.Write("Main.pas", Lines({"unit Main;", "end."}));
    // The file is lower case on disk yet is found for lib\Extra.pas. Gone.pas stays listed but
    // does not print.
    folder.Write("lib/extra.pas", Lines({"unit Extra;", "end."}));
    fixture.Choose("Shop.dpr");
    PrintProject(fixture.form);
    EXPECT_EQ(fixture.form.ListBox1.Items(), (List{"Main.pas", "lib\\Extra.pas", "Gone.pas"}));
    EXPECT_EQ(DocumentTitles(fixture.surface),
              (List{"SHOP.DPR #1", "MAIN.PAS #2", "LIB\\EXTRA.PAS #3"}));
}

TEST(ProjectPrinter, ADamagedProjectFileIsAnErrorNamingItBeforeAnythingPrints) {
    struct Case {
        const char* what;
        const char* chosen;
        const char* damaged;
        void (*printer)(PrintHost&);
    };
    // Each damaged file is one the printer reads beside the project or as the project. The chosen
    // file itself is always a plain program.
    const Case cases[] = {
        {"the .lpi beside a program", "p.lpr", "p.lpi", PrintProject},
        {"an .lpi chosen", "p.lpi", "p.lpi", PrintLazarusProject},
        {"a .lpk", "p.lpk", "p.lpk", PrintLazarusPackage},
        {"the .dproj beside a project", "p.dpr", "p.dproj", PrintProject},
    };
    // An unclosed Units element, a package cut short, an empty file and text that is not XML. Each
    // is paired with each case, sixteen runs in all.
    const char* const damages[] = {
        "<CONFIG><ProjectOptions><Units></ProjectOptions></CONFIG>",
        "<CONFIG><Package><Files><Item1><Filename Value=\"a.pas\"/></Item1>",
        "",
        "program P; uses A in 'a.pas';",
    };
    for (const Case& c : cases) {
        for (const char* damage : damages) {
            SCOPED_TRACE(std::string(c.what) + ": " + damage);
            ScratchFolder folder;
            FilePrinterFixture fixture;
            folder.Write(c.chosen, Lines({"program P;", "end."}));
            folder.Write(c.damaged, damage);
            folder.Write("a.pas", Lines({"unit A;", "end."}));
            fixture.Choose(c.chosen);
            try {
                c.printer(fixture.form);
                // Reached only if the printer returned without throwing.
                ADD_FAILURE() << "no error";
            } catch (const PlatformError& error) {
                EXPECT_EQ(std::string(error.what()),
                          std::string(c.damaged) + ": damaged project file");
                // The error's detail must point at a line of the damaged file.
                EXPECT_NE(error.Detail().find("line "), std::string::npos) << error.Detail();
            }
            // No document begins, not even the chosen program's, so the damage is caught before
            // printing starts.
            EXPECT_EQ(fixture.Documents(), 0);
        }
    }
}

}  // namespace
