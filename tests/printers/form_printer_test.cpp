// The form printer: small binary forms built here, converted and printed
// without their image data, the table names they give, and the failures.
#include <cstdint>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QLineEdit>
#include <QProgressBar>

#include "platform/base/errors.h"
#include "printers/file_printers.h"
#include "tests/printers/printer_test_support.h"
#include "tests/support/form_bytes.h"

namespace {

using List = std::vector<std::string>;

std::string Text(std::string_view value) {
    // Prefixes a string value with the type byte the converted text shows as a quoted string, as
    // in "Caption = 'Glyphs'".
    return "\x06" + Short(value);
}

std::string Number(int value) {
    // The value is stored in one byte, so anything outside a char's range loses its high bits. The
    // tests use 1 to 120.
    return "\x02" + std::string(1, static_cast<char>(value));
}

// The data bytes are 0, 1, 2 and so on (the index's low 8 bits), after a 32-bit count, so HexOf(0,
// count) is their expected text.
std::string Binary(std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes += static_cast<char>(i);
    return "\x0A" + UInt32(static_cast<std::uint32_t>(count)) + bytes;
}

std::string Prop(std::string_view name, const std::string& value) {
    return Short(name) + value;
}

std::string Object(std::string_view className, std::string_view name, const std::string& props,
                   const std::string& children = "") {
    // Class, name, the properties, a zero byte ending the property list, the children, and a zero
    // byte ending the child list.
    return Short(className) + Short(name) + props + '\0' + children + '\0';
}

// A form file as the designer writes it: resource header, then the stream.
std::string FormFile(const std::string& root) {
    // The "TPF0" signature starts the stream, and WithHeader puts the resource header in front.
    return WithHeader("TPF0" + root);
}

// Two uppercase hexadecimal digits per index, the same bytes Binary writes, so HexOf(32, 2) is
// "2021". This holds for indexes below 256.
std::string HexOf(std::size_t from, std::size_t count) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = from; i < from + count; ++i) {
        text += Digits[(i >> 4) & 0xF];
        text += Digits[i & 0xF];
    }
    return text;
}

// The note that the converter appends to the first line of image data it leaves unprinted.
const std::string Note = " The next BitMap Code not printed}";

// A form with a glyph button: 40 bytes of glyph data on two hexadecimal lines.
std::string GlyphForm(std::size_t glyphBytes) {
    // The converter writes 32 data bytes per hexadecimal line, so 40 bytes give one line of 32 and
    // one of 8.
    return FormFile(
        Object("TForm1", "Form1", Prop("Caption", Text("Glyphs")),
               Object("TBitBtn", "Fire",
                      Prop("Glyph.Data", Binary(glyphBytes)) + Prop("Spacing", Number(15)))));
}

// The user's temporary folder ($TMPDIR) is a fresh one while a test runs.
class TemporaryFolder {
  public:
    // dir_ is created first, so the new folder exists before TMPDIR points at it. The old value is
    // read before it is replaced.
    TemporaryFolder() : previous_(qgetenv("TMPDIR")) { Use(dir_.path()); }
    ~TemporaryFolder() {
        // A TMPDIR that was empty or unset before is unset again rather than set to an empty
        // string.
        if (previous_.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previous_);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    void Use(const QString& path) const { qputenv("TMPDIR", QFile::encodeName(path)); }
    QString Path() const { return dir_.path(); }
    // Lists hidden and system entries as well, so any leftover file, even a dot file, shows up.
    List Files() const {
        List names;
        for (const QString& entry :
             QDir(dir_.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            names.push_back(entry.toStdString());
        return names;
    }

  private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// The members are destroyed in reverse order, so the fixture goes first, then TMPDIR is restored,
// then the scratch folder.
struct FormRun {
    ScratchFolder folder;
    TemporaryFolder temporary;
    FilePrinterFixture fixture;

    // Selects the file as the chosen form and prints it if it exists.
    void Print(const std::string& name) {
        fixture.Choose(name);
        PrintFormIfExists(fixture.form);
    }
    List Buffer() const { return BufferLines(fixture.form.memo1); }
};

TEST(FormPrinter, TheBufferHoldsTheTextFormWithTheNoteOnImageDataLines) {
    FormRun run;
    run.folder.Write("glyph.dfm", GlyphForm(40));
    run.Print("glyph.dfm");
    EXPECT_EQ(run.Buffer(),
              (List{"object Form1: TForm1", "  Caption = 'Glyphs'", "  object Fire: TBitBtn",
                    "    Glyph.Data = {" + Note, "      " + HexOf(0, 32),
                    "      " + HexOf(32, 8) + "}", "    Spacing = 15", "  end", "end"}));
    EXPECT_EQ(run.fixture.Documents(), 1);
    // The progress bar ends at 100 after a finished print.
    EXPECT_EQ(run.fixture.form.Gauge1->value(), 100);
    EXPECT_EQ(run.folder.Files(), List{"glyph.dfm"}) << "nothing is made beside the form";
    EXPECT_EQ(run.temporary.Files(), List{}) << "deleted after printing";
    // A binary form is converted into a temporary file, and that file is what PrintJob records as
    // the file printed.
    EXPECT_EQ(PrintJob.FileName, PrintJob.TempFileName);
    EXPECT_EQ(QFileInfo(QString::fromStdString(PrintJob.FileName)).absolutePath(),
              QDir(QDir::tempPath()).absolutePath());
    // The header and the edit field show the form's own name, not the temporary file's.
    EXPECT_EQ(PrintJob.HeaderTitle, "glyph.dfm");
    EXPECT_EQ(run.fixture.form.Edit1->text(), "glyph.dfm");
}

struct Printed {
    const char* number;
    std::string text;
};

// Compares printed numbers and texts line by line. A count mismatch stops the test and prints all
// the texts.
void ExpectPrinted(const std::vector<PrintedLine>& lines, const std::vector<Printed>& expected) {
    ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(TextsOf(lines));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].number, expected[i].number);
        EXPECT_EQ(lines[i].text, expected[i].text);
    }
}

TEST(FormPrinter, ImageDataIsSkippedUpToItsClosingBraceAndNumbersJump) {
    FormRun run;
    run.fixture.Set({.boxes = true, .numbered = true});
    run.folder.Write("glyph.dfm", GlyphForm(40));
    run.Print("glyph.dfm");
    const std::vector<PrintedLine> lines = PrintedLines(run.fixture.surface);
    ASSERT_NO_FATAL_FAILURE(ExpectPrinted(lines, {{"1", "object Form1: TForm1"},
                                                  {"2", "  Caption = 'Glyphs'"},
                                                  {"3", "  object Fire: TBitBtn"},
                                                  {"4", "    Glyph.Data = {" + Note},
                                                  {"7", "    Spacing = 15"},
                                                  {"8", "  end"},
                                                  {"9", "end"}}));
    // Skipped lines take no place on the page.
    EXPECT_EQ(lines[4].y, lines[3].y + 52);
    // The brace opens a comment that the note closes: the lines after it are code.
    const std::string& glyph = lines[3].styles;
    // Every character of the note is styled 'I', the style of the comment opened by the brace.
    EXPECT_EQ(glyph.substr(glyph.size() - Note.size()), std::string(Note.size(), 'I'));
    // The next printed line, the Spacing line, has no 'I' at all, so the comment ended with the
    // note.
    EXPECT_EQ(lines[4].styles.find('I'), std::string::npos) << lines[4].styles;
}

TEST(FormPrinter, AFormSavedAsTextPrintsAsItStandsWithoutItsImageData) {
    const List glyphForm = {"object Form1: TForm1",
                            "  Caption = 'Glyphs'",
                            "  object Fire: TBitBtn",
                            "    Glyph.Data = {",
                            "      " + HexOf(0, 32),
                            "      " + HexOf(32, 8) + "}",
                            "    Spacing = 15",
                            "  end",
                            "end"};
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        List buffer;
        std::vector<Printed> printed;
    };
    const Case cases[] = {
        {"a text .DFM without image data",
         "plain.dfm",
         Lines({"object Form1: TForm1", "  Caption = 'Hello'", "end"}),
         {"object Form1: TForm1", "  Caption = 'Hello'", "end"},
         {{"1", "object Form1: TForm1"}, {"2", "  Caption = 'Hello'"}, {"3", "end"}}},
        {"a text .DFM with a glyph",
         "glyph.DFM",
         [&] {
             std::string text;
             for (const std::string& line : glyphForm)
                 text += line + "\r\n";
             return text;
         }(),
         {"object Form1: TForm1", "  Caption = 'Glyphs'", "  object Fire: TBitBtn",
          "    Glyph.Data = {" + Note, "      " + HexOf(0, 32), "      " + HexOf(32, 8) + "}",
          "    Spacing = 15", "  end", "end"},
         {{"1", "object Form1: TForm1"},
          {"2", "  Caption = 'Glyphs'"},
          {"3", "  object Fire: TBitBtn"},
          {"4", "    Glyph.Data = {" + Note},
          {"7", "    Spacing = 15"},
          {"8", "  end"},
          {"9", "end"}}},
        {"a Lazarus form in UTF-8 with the mark, inherited, LF only",
         "main.lfm",
         "\xEF\xBB\xBF  \ninherited MainForm: TMainForm\n  Caption = 'Главное окно'\nend\n",
         {"  ", "inherited MainForm: TMainForm", "  Caption = 'Главное окно'", "end"},
         {{"1", "  "},
          {"2", "inherited MainForm: TMainForm"},
          {"3", "  Caption = 'Главное окно'"},
          {"4", "end"}}},
        {"upper case, Windows-1252",
         "OLD.DFM",
         Lines({"OBJECT F: TF", "  Caption = 'caf\xE9'", "END"}),
         {"OBJECT F: TF", "  Caption = 'café'", "END"},
         {{"1", "OBJECT F: TF"}, {"2", "  Caption = 'café'"}, {"3", "END"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormRun run;
        run.fixture.Set({.boxes = true, .numbered = true});
        run.folder.Write(c.file, c.bytes);
        run.Print(c.file);
        EXPECT_EQ(run.fixture.form.Edit1->text().toStdString(), c.file);
        // Text forms need no conversion: no temporary file, PrintJob.FileName is the form itself,
        // and TempFileName stays empty.
        EXPECT_TRUE(PrintJob.ConvertOk);
        EXPECT_EQ(run.fixture.Documents(), 1);
        EXPECT_EQ(run.Buffer(), c.buffer);
        ASSERT_NO_FATAL_FAILURE(ExpectPrinted(PrintedLines(run.fixture.surface), c.printed));
        EXPECT_EQ(run.temporary.Files(), List{}) << "no temporary file at all";
        EXPECT_EQ(run.folder.Files(), List{c.file});
        EXPECT_EQ(PrintJob.FileName, c.file);
        EXPECT_EQ(PrintJob.TempFileName, "");
    }
}

TEST(FormPrinter, ATextFormsTableNamesAreReadInItsOwnEncoding) {
    FormRun run;
    run.fixture.Set({.dbStructure = true});
    // The table file is placed in a folder with a Cyrillic name so that it is found only if the
    // names were decoded correctly.
    run.folder.CopyIn(SourceData("tables/EMPLOYEE.DB"), "данные/Сотрудники.DB");
    run.folder.Write("main.lfm", Lines({"object Form1: TForm1", "  object T: TTable",
                                        "    DatabaseName = 'данные'",
                                        "    TableName = 'Сотрудники.DB'", "  end", "end"}));
    run.Print("main.lfm");
    // The database and table names are joined with a backslash.
    EXPECT_EQ(run.fixture.form.ListBox2.Items(), List{"данные\\Сотрудники.DB"});
    // The table file is found under that folder, so a second document prints its structure.
    EXPECT_EQ(run.fixture.Documents(), 2) << "the form and its table";
    EXPECT_EQ(run.fixture.form.Edit1->text().toStdString(), "данные\\Сотрудники.DB");
}

TEST(FormPrinter, ShortDataKeepsPrintingOffUntilALineWithABrace) {
    FormRun run;
    run.fixture.Set({.boxes = true, .numbered = true});
    const std::string fire =
        Object("TBitBtn", "Fire", Prop("Glyph.Data", Binary(4)) + Prop("Spacing", Number(15)));
    const std::string fire2 = Object("TBitBtn", "Fire2", Prop("Glyph.Data", Binary(2)));
    const std::string image =
        Object("TImage", "Img", Prop("Picture.Data", Binary(3)) + Prop("Tag", Number(1)));
    run.folder.Write("short.dfm", FormFile(Object("TForm1", "Form1", "", fire + fire2 + image)));
    run.Print("short.dfm");
    ASSERT_NO_FATAL_FAILURE(ExpectPrinted(PrintedLines(run.fixture.surface),
                                          {{"1", "object Form1: TForm1"},
                                           {"2", "  object Fire: TBitBtn"},
                                           {"3", "    Glyph.Data = {00010203}" + Note},
                                           {"11", "    Tag = 1"},
                                           {"12", "  end"},
                                           {"13", "end"}}));
    // A data line met while printing is off gets its note all the same.
    EXPECT_EQ(run.fixture.form.memo1.Line(6), "    Glyph.Data = {0001}" + Note);
}

TEST(FormPrinter, IconDataIsSkippedOtherPicturesPrintInFull) {
    FormRun run;
    run.fixture.Set({.boxes = true});
    run.folder.Write(
        "icon.dfm",
        FormFile(Object("TForm1", "Form1", Prop("Icon.Data", Binary(70)) + Prop("Tag", Number(2)),
                        Object("TImage", "Img", Prop("Picture.Data", Binary(33))))));
    run.Print("icon.dfm");
    const std::vector<PrintedLine> lines = PrintedLines(run.fixture.surface);
    // Numbering is off, so every number is empty. Icon data is cut after the note like glyph data,
    // but the Picture.Data lines all print.
    ASSERT_NO_FATAL_FAILURE(ExpectPrinted(lines, {{"", "object Form1: TForm1"},
                                                  {"", "  Icon.Data = {" + Note},
                                                  {"", "  Tag = 2"},
                                                  {"", "  object Img: TImage"},
                                                  {"", "    Picture.Data = {"},
                                                  {"", "      " + HexOf(0, 32)},
                                                  {"", "      " + HexOf(32, 1) + "}"},
                                                  {"", "  end"},
                                                  {"", "end"}}));
    // The opening brace starts a comment that runs over the hexadecimal lines.
    EXPECT_EQ(lines[5].styles, std::string(6 + 64, 'I'));
}

TEST(FormPrinter, AFormEndingInsideADataBlockDoesNotSilenceTheNext) {
    FormRun run;
    run.fixture.Set({.boxes = true});
    // A text with a data line and no closing brace after it.
    run.folder.Write(
        "a.dfm", FormFile(Object("TForm1", "Form1", Prop("Caption", Text("Icon.Data is here")))));
    run.folder.Write("b.dfm", GlyphForm(4));
    run.Print("a.dfm");
    // The skip flag is left off after the first form.
    EXPECT_FALSE(PrintJob.PrintThisLine);
    run.Print("b.dfm");
    const std::vector<PrintedLine> lines = PrintedLines(run.fixture.surface);
    ASSERT_FALSE(lines.empty());
    // The last printed line belongs to the second document, so the flag left off did not silence
    // b.dfm.
    EXPECT_EQ(lines.back().document, 2);
    // a.dfm printed two lines before the flag silenced its "end", so index 2 is b.dfm's first
    // line.
    EXPECT_EQ(TextsOf(lines).at(2), "object Form1: TForm1");
}

TEST(FormPrinter, AnOpenCommentRunsIntoTheFormsFirstLines) {
    struct Case {
        int16_t styleBefore;
        std::string firstLineStyles;
    };
    const Case cases[] = {
        {1, std::string(20, 'I')},
        {3, "BBBBBB" + std::string(14, '.')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.styleBefore);
        FormRun run;
        run.fixture.Set({.boxes = true});
        run.folder.Write("f.dfm", GlyphForm(4));
        // The style left in PrintJob.TextStyle by earlier text carries into the form's first line.
        // With 1 the whole 20-character line is 'I'; with 3 "object" is 'B' and the rest '.'.
        PrintJob.TextStyle = c.styleBefore;
        run.Print("f.dfm");
        const std::vector<PrintedLine> lines = PrintedLines(run.fixture.surface);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].text, "object Form1: TForm1");
        EXPECT_EQ(lines[0].styles, c.firstLineStyles);
    }
}

TEST(FormPrinter, TheSampleGlyphButtonAndARealForm) {
    FormRun run;
    run.folder.CopyIn(SourceData("forms/GLYPHBTN.DFM"), "GLYPHBTN.DFM");
    // The lowercase name still finds GLYPHBTN.DFM.
    run.Print("glyphbtn.dfm");
    const List lines = run.Buffer();
    const auto glyph = std::find(lines.begin(), lines.end(), "    Glyph.Data = {" + Note);
    ASSERT_NE(glyph, lines.end());
    // No "$$$" file is left beside the form.
    EXPECT_FALSE(run.folder.Exists("GLYPHBTN.$$$"));

    FormRun commands;
    commands.folder.CopyIn(SourceData("forms/Commands.dfm"), "Commands.dfm");
    commands.Print("Commands.dfm");
    std::ifstream expected(SourceData("forms/Commands.expected.txt"), std::ios::binary);
    List expectedLines;
    // CR is dropped from each expected line so they compare with the buffer lines.
    for (std::string line; std::getline(expected, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        expectedLines.push_back(line);
    }
    EXPECT_EQ(commands.Buffer(), expectedLines);
}

TEST(FormPrinter, TableNamesGiveTheEntriesOfListBox2) {
    struct Case {
        const char* what;
        std::string props;  // of one TTable, or several objects in `children`
        std::string children;
        List entries;
    };
    // One TTable object named T with the properties given.
    auto table = [](const std::string& props) { return Object("TTable", "T", props); };
    // Each case lists the ListBox2 entries expected from the objects' DatabaseName and TableName
    // properties, in the order they appear.
    const Case cases[] = {
        {"database and table names on separate lines",
         "",
         table(Prop("DatabaseName", Text("data")) + Prop("TableName", Text("EMPLOYEE.DB"))),
         {"data\\EMPLOYEE.DB"}},
        {"a table name with no database name is the table name alone",
         "",
         table(Prop("TableName", Text("EMPLOYEE.DB"))),
         {"EMPLOYEE.DB"}},
        {"both names on one line",
         "",
         table(Prop("DatabaseName.TableName", Text("X.DB"))),
         {"X.DB\\X.DB"}},
        {"a query's database joins the next table's name",
         "",
         Object("TQuery", "Q", Prop("DatabaseName", Text("shop"))) +
             table(Prop("TableName", Text("ORDERS.DB"))),
         {"shop\\ORDERS.DB"}},
        {"a later database name replaces an unused one",
         "",
         table(Prop("DatabaseName", Text("old")) + Prop("DatabaseName", Text("new")) +
               Prop("TableName", Text("A.DB"))),
         {"new\\A.DB"}},
        {"a used database name is forgotten",
         "",
         table(Prop("DatabaseName", Text("db")) + Prop("TableName", Text("A.DB"))) +
             table(Prop("TableName", Text("B.DB"))),
         {"db\\A.DB", "B.DB"}},
        {"a table named twice is listed twice",
         "",
         table(Prop("TableName", Text("A.DB"))) + table(Prop("TableName", Text("A.DB"))),
         {"A.DB", "A.DB"}},
        {"a name without a quote gives an empty part",
         "",
         table(Prop("DatabaseName", "\x07" + Short("Alias")) + Prop("TableName", Text("A.DB"))),
         {"A.DB"}},
        {"a table name without a quote gives an empty part",
         "",
         table(Prop("DatabaseName", Text("db")) + Prop("TableName", "\x07" + Short("Ident"))),
         {"db\\"}},
        {"an empty table name",
         "",
         table(Prop("DatabaseName", Text("db")) + Prop("TableName", Text(""))),
         {"db\\"}},
        {"names in any case",
         "",
         table(Prop("databasename", Text("d")) + Prop("TABLENAME", Text("t"))),
         {"d\\t"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormRun run;
        run.fixture.Set({.dbStructure = true});
        run.folder.Write("f.dfm", FormFile(Object("TForm1", "Form1", c.props, c.children)));
        run.Print("f.dfm");
        // None of these tables exists in the folder, so only entries appear and no table prints.
        EXPECT_EQ(run.fixture.form.ListBox2.Items(), c.entries);
        EXPECT_EQ(run.fixture.Documents(), 1) << "no entry names a table file";
    }
}

TEST(FormPrinter, DBStructureOffCollectsNoTables) {
    FormRun run;
    // Printing the form alone, without DB Structure, leaves ListBox2 empty even though the table
    // file exists.
    run.fixture.Set({.includeDfm = true});
    run.folder.CopyIn(SourceData("tables/EMPLOYEE.DB"), "EMPLOYEE.DB");
    run.folder.Write(
        "f.dfm", FormFile(Object("TForm1", "Form1", "",
                                 Object("TTable", "T", Prop("TableName", Text("EMPLOYEE.DB"))))));
    run.Print("f.dfm");
    EXPECT_TRUE(run.fixture.form.ListBox2.Empty());
    EXPECT_EQ(run.fixture.Documents(), 1);
    EXPECT_EQ(PrintJob.HeaderTitle, "f.dfm");
}

TEST(FormPrinter, ExistingTablesPrintAfterTheFormAliasesAreSkipped) {
    FormRun run;
    run.fixture.Set({.dbStructure = true});
    run.folder.CopyIn(SourceData("tables/EMPLOYEE.DB"), "EMPLOYEE.DB");
    run.folder.CopyIn(SourceData("tables/DBASE4.dbf"), "data/DBASE4.dbf");
    auto table = [](const std::string& db, const std::string& name) {
        return Object(
            "TTable", "T",
            (db.empty() ? "" : Prop("DatabaseName", Text(db))) + Prop("TableName", Text(name)));
    };
    run.folder.Write("f.dfm",
                     FormFile(Object("TForm1", "Form1", "",
                                     table("", "EMPLOYEE.DB") + table("DBDEMOS", "EMPLOYEE.DB") +
                                         table("", "employee") + table("data", "dbase4.DBF"))));
    run.Print("f.dfm");
    // Entries keep the names as written, in form order, including the alias DBDEMOS.
    EXPECT_EQ(run.fixture.form.ListBox2.Items(),
              (List{"EMPLOYEE.DB", "DBDEMOS\\EMPLOYEE.DB", "employee", "data\\dbase4.DBF"}));
    // DBDEMOS has no folder, so its entry prints nothing. "dbase4.DBF" matches DBASE4.dbf
    // regardless of case.
    EXPECT_EQ(run.fixture.Documents(), 4)
        << "the form and three tables: a name without extension is a Paradox table";
    // After the last table, PrintJob, the buffer's first line and the edit field all hold that
    // table's entry.
    EXPECT_EQ(PrintJob.FileName, "data\\dbase4.DBF");
    EXPECT_EQ(PrintJob.HeaderTitle, "data\\dbase4.DBF");
    EXPECT_EQ(run.fixture.form.memo1.Line(0), "data\\dbase4.DBF");
    EXPECT_EQ(run.fixture.form.Edit1->text(), "data\\dbase4.DBF");
}

TEST(FormPrinter, ATableThatCannotBeReadEndsTheTableStep) {
    FormRun run;
    run.fixture.Set({.dbStructure = true});
    run.folder.CopyIn(SourceData("tables/Thumbs.db"), "Thumbs.db");
    run.folder.CopyIn(SourceData("tables/EMPLOYEE.DB"), "EMPLOYEE.DB");
    auto table = [](const std::string& name) {
        return Object("TTable", "T", Prop("TableName", Text(name)));
    };
    run.folder.Write("f.dfm", FormFile(Object("TForm1", "Form1", "",
                                              table("Thumbs.db") + table("EMPLOYEE.DB"))));
    run.fixture.Choose("f.dfm");
    // The unreadable table throws PlatformError out of PrintFormIfExists, so EMPLOYEE.DB after it
    // is never printed.
    EXPECT_THROW(PrintFormIfExists(run.fixture.form), PlatformError);
    EXPECT_EQ(run.fixture.Documents(), 1) << "the form only; the second table is not reached";
    // The failing table leaves no print job open.
    EXPECT_FALSE(run.fixture.surface.Printing());
    EXPECT_EQ(run.fixture.form.Edit1->text(), "Thumbs.db");
    // The edit field still names the table that failed, and no "$$$" file is left beside the form.
    EXPECT_FALSE(run.folder.Exists("f.$$$"));
}

TEST(FormPrinter, AMissingFormIsReportedAndNothingIsMade) {
    FormRun run;
    run.Print("Nope.dfm");
    // A missing form is reported in the edit field with this exact message, and no document is
    // begun.
    EXPECT_EQ(run.fixture.form.Edit1->text(), "Nope.dfm file not find!");
    EXPECT_EQ(PrintJob.FormFileName, "Nope.dfm");
    EXPECT_EQ(PrintJob.HeaderTitle, "Nope.dfm");
    EXPECT_EQ(run.fixture.Documents(), 0);
    EXPECT_TRUE(run.folder.Files().empty());
}

TEST(FormPrinter, AFileThatIsNoFormFailsAndLeavesNoTemporaryFile) {
    const std::pair<const char*, std::string> cases[] = {
        {"plain text", Lines({"This is no form", "end"})},
        {"an empty file", ""},
        {"a cut-off form", GlyphForm(40).substr(0, 100)},
        {"a word that only starts like object", Lines({"objects Form1: TForm1", "end"})},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        FormRun run;
        run.folder.Write("Text.dfm", bytes);
        run.fixture.form.memo1.Append("before");
        run.Print("Text.dfm");
        EXPECT_EQ(run.fixture.form.Edit1->text(), "Unexpected ERROR!");
        EXPECT_EQ(run.fixture.Documents(), 0);
        EXPECT_EQ(run.folder.Files(), List{"Text.dfm"});
        EXPECT_TRUE(run.temporary.Files().empty()) << "removed also when the conversion fails";
        // The buffer keeps what it held before, so a failed conversion loads nothing into it.
        EXPECT_EQ(run.Buffer(), List{"before"}) << "nothing was loaded";
        EXPECT_FALSE(PrintJob.ConvertOk);
        // Both streams are released after a failure.
        EXPECT_EQ(PrintJob.InStream, nullptr);
        EXPECT_EQ(PrintJob.OutStream, nullptr);
    }
}

// A form's text far past the old text control's 32,758 bytes loads whole.
TEST(FormPrinter, AFormWithALongTextPrintsWhole) {
    // 12,000 one-letter strings: some 70,000 characters of text from 36,000 bytes of form.
    std::string strings;
    // Each "A" is encoded in 3 bytes but printed as the 7-character line "    'A'".
    for (int i = 0; i < 12000; ++i)
        strings += Text("A");
    FormRun run;
    run.folder.Write("Big.dfm", FormFile(Object("TForm1", "Form1",
                                                Prop("Lines.Strings", "\x01" + strings + '\0'))));
    run.Print("Big.dfm");
    EXPECT_EQ(run.fixture.form.Edit1->text(), "Big.dfm");
    EXPECT_EQ(run.fixture.Documents(), 1);
    const List buffer = run.Buffer();
    // The object line, the "Lines.Strings = (" line, 12,000 string lines and "end".
    ASSERT_EQ(buffer.size(), 12000u + 3u);
    EXPECT_EQ(buffer[1], "  Lines.Strings = (");
    EXPECT_EQ(buffer[12001], "    'A')");
    EXPECT_EQ(buffer.back(), "end");
}

// A pipe in the way is kept open for reading, so that no write into it can block the test.
class PipeReader {
  public:
    explicit PipeReader(const char* name) {
        // O_NONBLOCK makes the open return without waiting for a writer. A failed mkfifo or open
        // leaves fd_ at -1, so Ok reports false.
        if (mkfifo(name, 0600) == 0)
            fd_ = open(name, O_RDONLY | O_NONBLOCK);
    }
    ~PipeReader() {
        if (fd_ >= 0)
            close(fd_);
    }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;
    bool Ok() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

TEST(FormPrinter, WhatLiesBesideTheFormUnderTheOldTemporaryNameIsNeverTouched) {
    enum class Obstacle { Folder, Pipe, Link, DanglingLink };
    // Each case puts a different non-file at "b.$$$" before b.dfm prints.
    const std::pair<Obstacle, const char*> cases[] = {
        {Obstacle::Folder, "a folder"},
        {Obstacle::Pipe, "a pipe"},
        {Obstacle::Link, "a link to another file"},
        {Obstacle::DanglingLink, "a link to no file"},
    };
    for (const auto& [obstacle, what] : cases) {
        SCOPED_TRACE(what);
        FormRun run;
        run.folder.Write("b.dfm", GlyphForm(4));
        run.folder.Write("other.txt", "keep me");
        std::optional<PipeReader> reader;
        switch (obstacle) {
            case Obstacle::Folder:
                // These relative paths resolve in the working folder, where b.dfm must sit for the
                // names to collide.
                ASSERT_TRUE(QDir().mkdir("b.$$$"));
                break;
            case Obstacle::Pipe:
                reader.emplace("b.$$$");
                ASSERT_TRUE(reader->Ok());
                break;
            case Obstacle::Link:
                ASSERT_TRUE(QFile::link("other.txt", "b.$$$"));
                break;
            case Obstacle::DanglingLink:
                ASSERT_TRUE(QFile::link("made.txt", "b.$$$"));
                break;
        }
        run.Print("b.dfm");
        EXPECT_EQ(run.fixture.form.Edit1->text(), "b.dfm");
        EXPECT_EQ(run.fixture.Documents(), 1);
        // Afterwards "b.$$$" must not have been replaced by a regular file.
        EXPECT_FALSE(QFileInfo("b.$$$").isFile() && !QFileInfo("b.$$$").isSymLink());
        // No file may be created through the link that points at nothing.
        EXPECT_FALSE(run.folder.Exists("made.txt"));
        std::ifstream other("other.txt");
        // The linked file must keep its content.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "keep me");
    }
}

TEST(FormPrinter, ATemporaryFileThatCannotBeCreatedFailsOnlyThatForm) {
    FormRun run;
    run.folder.Write("a.dfm", GlyphForm(4));
    run.folder.Write("b.dfm", GlyphForm(4));
    run.folder.Write("not-a-folder", "x");
    // A temporary folder that is a file cannot take a temporary file, even for root.
    run.temporary.Use(QString::fromStdString(run.folder.Path("not-a-folder")));
    // The conversion cannot create its temporary file, so this form fails without a document.
    run.Print("b.dfm");
    EXPECT_EQ(run.fixture.form.Edit1->text(), "Unexpected ERROR!");
    EXPECT_EQ(run.fixture.Documents(), 0);
    EXPECT_FALSE(PrintJob.ConvertOk);

    // Pointing TMPDIR back at a real folder lets the next form convert and print normally.
    run.temporary.Use(run.temporary.Path());
    run.Print("a.dfm");
    EXPECT_EQ(run.fixture.form.Edit1->text(), "a.dfm");
    EXPECT_EQ(run.fixture.Documents(), 1);
    EXPECT_TRUE(PrintJob.ConvertOk);
    EXPECT_TRUE(run.temporary.Files().empty());
}

TEST(FormPrinter, AFormFoundInAnotherCaseKeepsItsNameAsWritten) {
    FormRun run;
    run.folder.Write("units/MAIN.DFM", GlyphForm(4));
    // The form is named with a backslash and a different case from the file on disk.
    run.Print("units\\Main.dfm");
    EXPECT_EQ(run.fixture.Documents(), 1);
    EXPECT_EQ(PrintJob.HeaderTitle, "units\\Main.dfm");
    // The first recorded operation's text is the name as written.
    EXPECT_EQ(run.fixture.surface.ops.front().text, "units\\Main.dfm");
    EXPECT_EQ(run.folder.Files(), List{});
    EXPECT_TRUE(run.temporary.Files().empty());
}

}  // namespace

TEST(FormPrinter, TheFormOptionAddsThePictureAfterTheTextAndBeforeTheTables) {
    const std::string button =
        Object("TButton", "Go",
               Prop("Left", Number(8)) + Prop("Top", Number(8)) + Prop("Width", Number(75)) +
                   Prop("Height", Number(25)) + Prop("Caption", Text("&Go")));
    // A 120×60 form with one button and one table component, both placed.
    const std::string form = FormFile(Object(
        "TForm1", "Form1", Prop("ClientWidth", Number(120)) + Prop("ClientHeight", Number(60)),
        button + Object("TTable", "T",
                        Prop("Left", Number(100)) + Prop("Top", Number(8)) +
                            Prop("TableName", Text("EMPLOYEE.DB")))));
    // titles lists the BeginDoc texts in order: the form text, then the picture with the same
    // title, then any tables.
    struct Case {
        const char* what;
        Options options;
        List titles;  // of the print documents, in order
    };
    const Case cases[] = {
        {"Form off", {}, {"f.dfm"}},
        {"Form on", {.form = true}, {"f.dfm", "f.dfm"}},
        {"Form and DB Structure",
         {.dbStructure = true, .form = true},
         {"f.dfm", "f.dfm", "EMPLOYEE.DB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormRun run;
        run.fixture.Set(c.options);
        run.folder.CopyIn(SourceData("tables/EMPLOYEE.DB"), "EMPLOYEE.DB");
        run.folder.Write("f.dfm", form);
        run.Print("f.dfm");
        List titles;
        for (const SurfaceOp& op : run.fixture.surface.ops)
            if (op.kind == SurfaceOp::BeginDoc)
                titles.push_back(op.text);
        EXPECT_EQ(titles, c.titles);
        const List texts = run.fixture.surface.Texts();
        // The button's caption, without its "&", appears only when the picture is printed.
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "Go") != texts.end(), c.options.form);
        if (!c.options.form)
            continue;
        const List headers = Headers(run.fixture.surface);
        ASSERT_GE(headers.size(), 2u);
        // The picture's header gives the file name in upper case and follows the text document, so
        // its running page is #2.
        EXPECT_EQ(headers[1].rfind("[UNIT PAGE 1 OF 1] [F.DFM - ", 0), 0u) << headers[1];
        EXPECT_NE(headers[1].find("[RUNNING PAGE #2]"), std::string::npos) << headers[1];
        // No "$$$" file is left beside the form.
        EXPECT_FALSE(run.folder.Exists("f.$$$"));
    }
}

TEST(FormPrinter, AFormThatCannotBeConvertedGetsNoPicture) {
    FormRun run;
    run.fixture.Set({.form = true});
    run.folder.Write("Text.dfm", "not a form");
    run.Print("Text.dfm");
    // A failed conversion prints neither the text nor the picture.
    EXPECT_EQ(run.fixture.form.Edit1->text(), "Unexpected ERROR!");
    EXPECT_EQ(run.fixture.Documents(), 0);
}
