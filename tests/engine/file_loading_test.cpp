/*
 * Tests how a source file is loaded into the form's buffer, how its pages are counted, and how the
 * printer channel opens and closes. LoadSourceFileTest writes each file into a temporary folder,
 * points PrintJob.FileName and HeaderTitle at it, and calls LoadSourceFile. It then checks memo1's
 * lines, the PrintJob counters and the form's labels, or the PlatformError thrown with its message
 * and Detail. The cases cover the size limit, text encodings, line breaks, names that are no
 * readable text file, and which job state a load resets and which it leaves. The last test shows
 * that the page count depends on the printable width, which in text mode is known only after
 * OpenPrinterChannel.
 */
#include "engine/file_loading.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>

#include "engine/print_job.h"
#include "platform/base/errors.h"
#include "platform/base/file_names.h"
#include "tests/support/print_fixture.h"

namespace {

class LoadSourceFileTest : public ::testing::Test {
  protected:
    // Writes a file in the private folder and names it as the file to load.
    std::string Write(const std::string& name, const std::string& bytes) {
        const QString path = dir.filePath(QString::fromStdString(name));
        // The QFile closes when Write returns, so the bytes are on disk before LoadSourceFile
        // reads them.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        const std::string fileName = path.toStdString();
        // The full path is what gets loaded; HeaderTitle keeps the name as passed and is what the
        // status line shows.
        PrintJob.FileName = fileName;
        PrintJob.HeaderTitle = name;
        return fileName;
    }

    // The error message of a load, or "" when it succeeded.
    std::string LoadError() {
        // Only PlatformError becomes a message; any other exception still fails the test.
        try {
            LoadSourceFile(f.form);
        } catch (const PlatformError& error) {
            return error.what();
        }
        return "";
    }

    QTemporaryDir dir;
    PrintFixture f;
};

// The message names the file; its detail gives the size.
std::string TooLargeText(const std::string& name) {
    return "Text greater than 64 MiB: " + name;
}

// Loading counts a file's pages by laying every row out, so a file at the
// limit itself would take minutes here; files past the old limit load whole
// below, and the big unit prints whole in the printer tests.
TEST_F(LoadSourceFileTest, RefusesAFilePast64MiBBeforeReadingIt) {
    // Sparse files: the limit is checked before anything is read.
    f.SetLines({"left over"});
    // Resizing an empty file makes a sparse one of 65 << 20 = 68,157,440 bytes without writing
    // them; the Detail must carry that number.
    const std::string over = Write("over.pas", "");
    QFile(QString::fromStdString(over)).resize(65LL << 20);
    try {
        LoadSourceFile(f.form);
        FAIL() << "a file of 65 MiB loaded";
    } catch (const PlatformError& error) {
        EXPECT_EQ(std::string(error.what()), TooLargeText(over));
        EXPECT_NE(error.Detail().find(std::to_string(65LL << 20)), std::string::npos)
            << error.Detail();
    }
    // The refusal comes after the status line was set and the buffer cleared.
    EXPECT_EQ(f.form.memo1.Count(), 0);
    EXPECT_EQ(f.form.Edit1->text(), "over.pas");

    // One byte past MaxSourceFileSize is refused as well, so the limit is exact.
    QFile(QString::fromStdString(over)).resize(MaxSourceFileSize + 1);
    EXPECT_EQ(LoadError(), TooLargeText(over));
}

TEST_F(LoadSourceFileTest, FilesPastTheOldLimitLoadWhole) {
    // 4,000 lines of 40 characters and one of 100,000: far past 32,758 bytes.
    std::string bytes;
    for (int i = 0; i < 4000; ++i)
        bytes += "  X" + std::to_string(100000 + i) + std::string(30, 'y') + ";\r\n";
    // The long line ends with LF alone and "end." with no break, so the file reads as 4,002 lines:
    // the loop's 4,000 (the last, i = 3999, at index 3999), the long one and "end.".
    const std::string longLine = "{" + std::string(99998, 'z') + "}";
    bytes += longLine + "\n" + "end.";
    Write("big.pas", bytes);
    EXPECT_EQ(LoadError(), "");
    ASSERT_EQ(PrintJob.LineCount, 4002);
    EXPECT_EQ(f.form.memo1.Line(3999), "  X103999" + std::string(30, 'y') + ";");
    EXPECT_EQ(f.form.memo1.Line(4000), longLine);
    EXPECT_EQ(f.form.memo1.Line(4001), "end.");
}

// A byte-order mark is dropped; a file is read as UTF-8 only when all of it decodes as UTF-8, so
// one stray byte makes the whole file Windows-1252 and a valid pair beside it turns into two
// characters. A file holding only the mark has no lines.
TEST_F(LoadSourceFileTest, ReadsUtf8AndWindows1252SourcesAsTheirCharacters) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"UTF-8 with the mark", "\xEF\xBB\xBF{ caf\xC3\xA9 }\r\nend.\r\n", {"{ café }", "end."}},
        {"UTF-8 without the mark", "x := '\xD0\x94';\nend.", {"x := 'Д';", "end."}},
        {"Windows-1252", "{ caf\xE9 \x80 }\r\n", {"{ café € }"}},
        {"invalid UTF-8 stays Windows-1252", "\xC3\xA9 \xE9\r\n", {"Ã© é"}},
        {"the mark alone", "\xEF\xBB\xBF", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("unit.pas", c.bytes);
        EXPECT_EQ(LoadError(), "");
        std::vector<std::string> lines;
        for (int i = 0; i < f.form.memo1.Count(); ++i)
            lines.push_back(f.form.memo1.Line(i));
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(PrintJob.LineCount, static_cast<int>(c.lines.size()));
    }
}

TEST_F(LoadSourceFileTest, LongLinesAreReadBackWhole) {
    // 300 two-byte characters of UTF-8, and 1,000 characters of Windows-1252.
    std::string line;
    for (int i = 0; i < 300; ++i)
        line += "é";
    Write("wide.pas", line + "\r\n");
    EXPECT_EQ(LoadError(), "");
    EXPECT_EQ(f.form.memo1.Line(0), line);
    // 999 letters and one Windows-1252 byte make 1,000 characters, read back whole.
    Write("legacy.pas", std::string(999, 'a') + "\xE9\r\n");
    EXPECT_EQ(LoadError(), "");
    EXPECT_EQ(f.form.memo1.Line(0), std::string(999, 'a') + "é");
}

TEST_F(LoadSourceFileTest, AConvertedFormIsAlwaysWindows1252) {
    // Valid UTF-8 by chance, but the conversion writes the form's own bytes.
    Write("form.$$$", "  Caption = 'caf\xC3\xA9'\r\n");
    // A converted form skips the UTF-8 check, so the two bytes read as two characters.
    LoadSourceFile(f.form, SourceKind::ConvertedForm);
    EXPECT_EQ(f.form.memo1.Line(0), "  Caption = 'cafÃ©'");
}

// The name in the error is FileName exactly as set, backslash included, while the status line
// shows HeaderTitle.
TEST_F(LoadSourceFileTest, MissingFileIsNamedAsWritten) {
    PrintJob.FileName = "nowhere\\UNIT9.PAS";
    PrintJob.HeaderTitle = "UNIT9.PAS";
    EXPECT_EQ(LoadError(), "Cannot open file nowhere\\UNIT9.PAS");
    EXPECT_EQ(f.form.Edit1->text(), "UNIT9.PAS");
}

// A folder with a source-like name and a file that lists as regular but cannot be read both fail
// with the same message, and the left-over line is cleared.
TEST_F(LoadSourceFileTest, NamesThatAreNoReadableFileAreRefused) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pas"));
    const std::string folder = dir.filePath("folder.pas").toStdString();
    // A file the system lists as a regular one whose reading fails at once.
    const std::string unreadable = "/proc/self/mem";
    for (const std::string& name : {folder, unreadable}) {
        SCOPED_TRACE(name);
        f.SetLines({"left over"});
        PrintJob.FileName = name;
        EXPECT_EQ(LoadError(), "Cannot open file " + name);
        EXPECT_EQ(f.form.memo1.Count(), 0);
    }
}

// The error's Detail adds "name: reason", the reason coming from the system for a missing file or
// a folder and from the bytes for the other two.
TEST_F(LoadSourceFileTest, TheSecondLineNamesTheFileAndSaysWhy) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("dir.pas"));
    const std::string folder = dir.filePath("dir.pas").toStdString();
    // The length 10 keeps the embedded NUL bytes; without it the string would end at the first
    // NUL.
    const std::string program = Write("ls.pas", std::string("\x7F"
                                                            "ELF\x02\x01\x01\0\0\0",
                                                            10));
    // Eight control bytes and one letter make the file mostly control characters.
    const std::string controls = Write("controls.pas", "\x01\x02\x03\x04\x05\x06\x07\x08x\r\n");
    struct Case {
        std::string name;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {dir.filePath("missing.pas").toStdString(), "No such file or directory"},
        {folder, "Is a directory"},
        {program, "not a text file (it holds NUL bytes)"},
        {controls, "not a text file (mostly control characters)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.SetLines({"left over"});
        PrintJob.FileName = c.name;
        try {
            LoadSourceFile(f.form);
            ADD_FAILURE() << "loaded";
        } catch (const PlatformError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot open file " + c.name);
            EXPECT_EQ(error.Detail(), c.name + ": " + c.reason);
        }
        // Every failure leaves the buffer empty.
        EXPECT_EQ(f.form.memo1.Count(), 0);
    }
}

TEST_F(LoadSourceFileTest, AConvertedFormWithControlCharactersStillLoads) {
    // The conversion's own text is never refused as no text.
    Write("form.$$$", "\x01\x02\x03\x04\r\n");
    // The same bytes loaded as a plain source would be refused as mostly control characters.
    LoadSourceFile(f.form, SourceKind::ConvertedForm);
    EXPECT_EQ(f.form.memo1.Count(), 1);
}

// CR, LF and CR LF each end one line, and a final break adds no empty line, so "\n\r\n\rx\n\n"
// gives three empty lines, "x" and one more empty line.
TEST_F(LoadSourceFileTest, SplitsLinesAndKeepsThemWhole) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"breaks", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"final break", "a\r\n", {"a"}},
        {"blank lines", "\n\r\n\rx\n\n", {"", "", "", "x", ""}},
        {"long", std::string(300, 'x') + "\r\nend.", {std::string(300, 'x'), "end."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("lines.pas", c.bytes);
        ASSERT_EQ(LoadError(), "");
        std::vector<std::string> read;
        for (int i = 0; i < f.form.memo1.Count(); ++i)
            read.push_back(f.form.memo1.Line(i));
        EXPECT_EQ(read, c.lines);
        EXPECT_EQ(PrintJob.LineCount, static_cast<int32_t>(c.lines.size()));
    }
}

// An empty file has 0 lines and 0 pages, and the labels set to 9 show 0 afterwards.
TEST_F(LoadSourceFileTest, EmptyFileShowsNoLinesAndNoPages) {
    Write("empty.pas", "");
    f.form.Label5->setText("9");
    f.form.Label6->setText("9");
    ASSERT_EQ(LoadError(), "");
    EXPECT_EQ(PrintJob.LineCount, 0);
    EXPECT_EQ(PrintJob.TotalPages, 0);
    EXPECT_EQ(f.form.Label5->text(), "0");
    EXPECT_EQ(f.form.Label6->text(), "0");
}

// 58 bare LFs are 58 empty lines, one more than a page, so 2 pages. The load stamps the file's
// modification time as FileDate and resets the page and line position and the ProcHeading and
// InImplementation flags, but leaves TextStyle, InString, the gauge and ListBox3 as they were.
TEST_F(LoadSourceFileTest, StartsTheFileCountersAndLeavesTheRendererAlone) {
    const std::string name = Write("unit1.pas", std::string(58, '\n'));
    QFile file(QString::fromStdString(name));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime changed(QDate(1995, 4, 3), QTime(10, 11, 12));
    ASSERT_TRUE(file.setFileTime(changed, QFileDevice::FileModificationTime));
    file.close();
    PrintJob.PageNo = 4;
    PrintJob.LineOnPage = 20;
    PrintJob.ProcHeading = true;
    PrintJob.InImplementation = true;
    PrintJob.TextStyle = 1;
    PrintJob.InString = true;
    f.form.Gauge1->setValue(40);
    f.form.ListBox3.Add("3 - procedure A;");

    ASSERT_EQ(LoadError(), "");
    EXPECT_EQ(PrintJob.FileDate, DateTimeText(changed));
    EXPECT_EQ(PrintJob.LineCount, 58);
    EXPECT_EQ(PrintJob.TotalPages, 2);
    EXPECT_EQ(f.form.Label5->text(), "2");
    EXPECT_EQ(f.form.Label6->text(), "58");
    EXPECT_EQ(PrintJob.PageNo, 1);
    EXPECT_EQ(PrintJob.LineOnPage, 1);
    EXPECT_FALSE(PrintJob.ProcHeading);
    EXPECT_FALSE(PrintJob.InImplementation);
    EXPECT_EQ(PrintJob.TextStyle, 1);
    EXPECT_TRUE(PrintJob.InString);
    EXPECT_EQ(f.form.Gauge1->value(), 40);
    EXPECT_EQ(f.form.ListBox3.Count(), 1);
}

// The name is given with backslashes and in upper case while the file on disk is Sub/Unit1.pas;
// the load still finds it, and the status line shows the title unchanged.
TEST_F(LoadSourceFileTest, ResolvesAnOldStyleNameButShowsTheTitleAsGiven) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("Sub"));
    Write("Sub/Unit1.pas", "unit Unit1;\r\n");
    PrintJob.FileName = (dir.path() + "\\SUB\\UNIT1.PAS").toStdString();
    PrintJob.HeaderTitle = "SUB\\UNIT1.PAS";
    ASSERT_EQ(LoadError(), "");
    EXPECT_EQ(f.form.memo1.Line(0), "unit Unit1;");
    EXPECT_EQ(f.form.Edit1->text(), "SUB\\UNIT1.PAS");
}

// Pages are lines divided by 57, rounded up: 32,758 lines are 574 full pages (32,718 lines) plus
// 40, so 575.
TEST(CountUnitPages, RoundsUpTo57LinePages) {
    const struct {
        int32_t lines;
        int16_t pages;
    } cases[] = {{0, 0}, {1, 1}, {57, 1}, {58, 2}, {114, 2}, {115, 3}, {32758, 575}};
    PrintFixture f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        PrintJob.LineCount = c.lines;
        // -1 is never a result, so a call that leaves TotalPages alone fails every case.
        PrintJob.TotalPages = -1;
        CountUnitPages(f.form);
        EXPECT_EQ(PrintJob.TotalPages, c.pages);
    }
}

// Panel1 hides on open and shows on close; the open records one BeginDoc titled with HeaderTitle,
// and the close ends with EndDoc.
TEST(PrinterChannel, HidesTheOptionsPanelExactlyWhileTheDocumentIsOpen) {
    PrintFixture f;
    PrintJob.HeaderTitle = "unit1.pas";
    ASSERT_FALSE(f.form.Panel1->isHidden());
    OpenPrinterChannel(f.form);
    EXPECT_TRUE(f.form.Panel1->isHidden());
    EXPECT_TRUE(PrintJob.Prn.IsOpen());
    ASSERT_EQ(f.surface.ops.size(), 1u);
    EXPECT_EQ(f.surface.ops[0].kind, SurfaceOp::BeginDoc);
    EXPECT_EQ(f.surface.ops[0].text, "unit1.pas");

    ClosePrinterChannel(f.form);
    EXPECT_FALSE(f.form.Panel1->isHidden());
    EXPECT_FALSE(PrintJob.Prn.IsOpen());
    EXPECT_EQ(f.surface.ops.back().kind, SurfaceOp::EndDoc);
}

// A second open while a document is open throws "Printing in progress" instead of beginning
// another.
TEST(PrinterChannel, OpeningTwiceIsRefused) {
    PrintFixture f;
    OpenPrinterChannel(f.form);
    try {
        OpenPrinterChannel(f.form);
        ADD_FAILURE() << "a second document was begun";
    } catch (const PlatformError& error) {
        EXPECT_STREQ(error.what(), "Printing in progress");
    }
}

}  // namespace

namespace {

// A queue tells its printable area only once its document has begun.
class NarrowOnceBegunSurface : public RecordingSurface {
  public:
    void BeginDoc(const std::string& title) override {
        RecordingSurface::BeginDoc(title);
        begun_ = true;
    }
    // Reports 1200 only after BeginDoc; before that, the recording surface's own width.
    int PageWidth() const override { return begun_ ? 1200 : RecordingSurface::PageWidth(); }

  private:
    bool begun_ = false;
};

// The page count takes the rows a line needs: in canvas mode on the body's
// width, in text mode on the channel's, known once the document has begun.
TEST_F(LoadSourceFileTest, ThePageCountTakesTheRowsOfLongLines) {
    // 56 short lines plus a last one make 57 lines, exactly a page, so a second page appears only
    // if the last line needs two rows: the doubled sum wraps in canvas mode, and in text mode the
    // sum wraps only on the 1,200-unit width the narrow surface reports once begun.
    std::string sum;
    for (int i = 0; i < 4; ++i)
        sum += "Total := Total + Value; ";  // about 1,700 units
    struct Case {
        const char* what;
        bool canvas;
        std::string last;  // the 57th line
        bool narrow;
        int16_t loaded;  // pages when loaded
        int16_t opened;  // pages once the document has begun
    };
    const Case cases[] = {
        {"canvas, one row", true, sum, false, 1, 1},
        {"canvas, two rows", true, sum + sum, false, 2, 2},
        {"text mode, one row", false, sum, false, 1, 1},
        {"text mode, two rows once the page is known", false, sum, true, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        for (int i = 0; i < 56; ++i)
            text += "x := x + 1;\r\n";
        Write("long.pas", text + c.last + "\r\n");
        f.SetCanvasMode(c.canvas);
        // The narrow surface replaces the printer before the load, so the same surface is asked
        // for its width at load and again at open.
        if (c.narrow)
            f.form.Printer = std::make_unique<NarrowOnceBegunSurface>();
        ASSERT_EQ(LoadError(), "");
        EXPECT_EQ(PrintJob.LineCount, 57);
        EXPECT_EQ(PrintJob.TotalPages, c.loaded);
        // Opening the channel recounts pages with the width the surface reports once begun.
        OpenPrinterChannel(f.form);
        EXPECT_EQ(PrintJob.TotalPages, c.opened);
        // Closing ends the document, so the next case can open the channel again.
        ClosePrinterChannel(f.form);
    }
}

}  // namespace
