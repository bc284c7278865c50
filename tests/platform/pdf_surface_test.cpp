#include "platform/print/pdf_surface.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include "tests/support/platform_error.h"

#include "app/print_dialogs.h"
#include "engine/text_channel.h"
#include "platform/base/errors.h"
#include "platform/print/paper_size.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/qt_painter_surface.h"
#include "tests/support/recording_surface.h"

namespace {

bool HasFont(const std::vector<PdfFont>& fonts, const std::string& name) {
    for (const PdfFont& f : fonts)
        if (f.name == name && f.embedded)
            return true;
    return false;
}

void SetFont(PrinterSurface& surface, const char* name, int size, int style) {
    surface.SetFontName(name);
    surface.SetFontSize(size);
    surface.SetFontStyle(style);
}

// Draws a text one character at a time, each where the one before it ended,
// as the canvas-mode renderer does; returns the x after it.
int DrawByCharacter(PrinterSurface& surface, int x, int y, const std::string& text) {
    for (const char c : text) {
        const std::string one(1, c);
        surface.TextOut(x, y, one);
        x += surface.TextWidth(one);
    }
    return x;
}

// A character below 256 as the surface takes it, in UTF-8.
std::string Character(int code) {
    if (code < 0x80)
        return std::string(1, static_cast<char>(code));
    return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}

// The characters of a UTF-8 text, each as its own text: the renderer draws
// and measures them one at a time.
std::vector<std::string> Utf8Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        while (at + length < text.size() &&
               (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
            ++length;
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

class PdfPrinterSurfaceTest : public ::testing::Test {
  protected:
    std::string PdfPath(const char* name) const { return dir.filePath(name).toStdString(); }

    QTemporaryDir dir;
};

// A PDF keeps a quarter inch clear on every side: its printable area is the
// sheet less 75 units, the origin at its corner unless the layout (2400 wide)
// needs it moved toward the sheet's corner, as on A4.
TEST_F(PdfPrinterSurfaceTest, PagesAreMeasuredIn300UnitsPerInchInsideAQuarterInch) {
    struct Case {
        QPageSize::PageSizeId paper;
        int width;
        int height;
        int printableLeft;
    };
    const Case cases[] = {{QPageSize::A4, 2400, 3358, 71}, {QPageSize::Letter, 2400, 3150, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        auto surface = MakePdfFileSurface(PdfPath("size.pdf"), QPageSize(c.paper));
        for (int begun = 0; begun < 2; ++begun) {
            EXPECT_EQ(surface->PageWidth(), c.width);
            EXPECT_EQ(surface->PageHeight(), c.height);
            EXPECT_EQ(surface->PrintableLeft(), c.printableLeft);
            EXPECT_EQ(surface->PrintableTop(), 0);
            if (begun == 0)
                surface->BeginDoc("size");
        }
    }
}

// Every layout test measures with the recording surface; the printed page
// must measure the same.
TEST_F(PdfPrinterSurfaceTest, MeasuresLikeTheRecordingSurface) {
    struct Case {
        const char* font;
        int size;
        int style;
        const char* text;
    };
    const Case cases[] = {
        {"Times New Roman", 10, 0, "0"},
        {"Times New Roman", 10, StyleBold, "begin Writeln('x');"},
        {"Times New Roman", 10, StyleItalic, "{ comment é€ }"},
        {"Times New Roman", 10, 0, "Магазин αβγ 中文"},
        {"Times New Roman", 10, 0, "\tbegin\t\tend"},
        {"Times New Roman", 8, StyleItalic, "[UNIT PAGE 1 OF 2]"},
        {"Courier", 10, 0, "      123: "},
        {"Times New Roman", 10, StyleUnderline, "procedure TForm1.Button1Click;"},
    };
    auto surface = MakePdfFileSurface(PdfPath("measure.pdf"));
    RecordingSurface recording;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetFont(*surface, c.font, c.size, c.style);
        SetFont(recording, c.font, c.size, c.style);
        EXPECT_EQ(surface->TextWidth(c.text), recording.TextWidth(c.text));
        EXPECT_EQ(surface->TextHeight(c.text), recording.TextHeight(c.text));
        EXPECT_EQ(surface->AverageCharWidth(), recording.AverageCharWidth());
    }
    SetFont(*surface, "Times New Roman", 10, 0);
    EXPECT_EQ(surface->TextHeight("0"), 46);
    EXPECT_EQ(surface->TextWidth("0"), 21);
}

// A text of characters below 256 is measured by adding up its glyphs'
// advances, not by shaping it: line numbers, headers and the words of real
// sources must still measure as the recording surface measures them.
TEST_F(PdfPrinterSurfaceTest, NumbersAndWordsMeasureLikeTheRecordingSurface) {
    struct Case {
        const char* font;
        int size;
        int style;
    };
    const Case cases[] = {{"Times New Roman", 10, 0},          {"Times New Roman", 10, StyleBold},
                          {"Times New Roman", 8, StyleItalic}, {"Courier", 10, 0},
                          {"Arial", 10, 0},                    {"Arial", 7, StyleBold}};
    std::vector<std::string> texts = {"007", "1.5", "[UNIT PAGE 12 OF 345]", "office fi fl ffi",
                                      "AV WAVE To", "caf\u00e9 \u00bd\u00bc \u00ff\u00d0",
                                      "a\tb\t", "  leading and trailing  "};
    for (int n = 1; n <= 3000; ++n)
        texts.push_back(std::to_string(n));
    texts.push_back(std::to_string(1000000000000LL));
    for (const char* name : {"SHOP.DPR", "CUSTOMERS.PAS", "PRICING.PAS"}) {
        QFile source(QStringLiteral(QOR_SOURCE_DIR "/examples/shop/") + QLatin1String(name));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << name;
        for (const QByteArray& line : source.readAll().split('\n')) {
            texts.push_back(line.trimmed().toStdString());
            for (const QByteArray& word : line.simplified().split(' '))
                texts.push_back(word.toStdString());
        }
    }
    auto surface = MakePdfFileSurface(PdfPath("texts.pdf"));
    RecordingSurface recording;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " " + std::to_string(c.size));
        SetFont(*surface, c.font, c.size, c.style);
        SetFont(recording, c.font, c.size, c.style);
        for (const std::string& text : texts)
            ASSERT_EQ(surface->TextWidth(text), recording.TextWidth(text)) << text;
    }
}

// The renderer measures one character at a time, and the surface keeps what
// it measured per font: every character below 256 alone must measure as the recording surface
// measures it, whichever font was asked for just before (the same style of
// another name, another size, another style).
TEST_F(PdfPrinterSurfaceTest, EveryCharacterBelow256MeasuresLikeTheRecordingSurface) {
    struct Font {
        const char* name;
        int size;
        int style;
    };
    const Font fonts[] = {
        {"Times New Roman", 10, 0},
        {"Courier", 10, 0},
        {"Times New Roman", 10, StyleBold},
        {"Times New Roman", 10, StyleItalic},
        {"Times New Roman", 8, StyleItalic},
        {"Courier", 10, StyleBold},
        {"Times New Roman", 10, StyleBold | StyleItalic | StyleUnderline},
    };
    auto surface = MakePdfFileSurface(PdfPath("bytes.pdf"));
    RecordingSurface recording;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one = Character(byte);
        for (const Font& f : fonts) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(f.size) + " style " +
                         std::to_string(f.style) + " byte " + std::to_string(byte));
            SetFont(*surface, f.name, f.size, f.style);
            SetFont(recording, f.name, f.size, f.style);
            ASSERT_EQ(surface->TextWidth(one), recording.TextWidth(one));
            ASSERT_EQ(surface->TextHeight(one), recording.TextHeight(one));
        }
    }
}

TEST_F(PdfPrinterSurfaceTest, PdfHoldsTheTextInEmbeddedLiberationFonts) {
    const std::string path = PdfPath("unit.pdf");
    {
        auto surface = MakePdfFileSurface(path);
        surface->BeginDoc("UNIT1.PAS");
        SetFont(*surface, "Times New Roman", 8, StyleItalic);
        surface->TextOut(800, 25, "[UNIT PAGE 1 OF 1] [UNIT1.PAS]");
        SetFont(*surface, "Times New Roman", 10, StyleBold);
        int x = DrawByCharacter(*surface, 325, 100, "procedure");
        SetFont(*surface, "Times New Roman", 10, 0);
        x = DrawByCharacter(*surface, x, 100, " TForm1.Print;");
        SetFont(*surface, "Times New Roman", 10, StyleItalic);
        DrawByCharacter(*surface, x, 100, " { prints }");
        SetFont(*surface, "Times New Roman", 10, 0);
        surface->TextOut(325, 152, "Writeln(Total);");
        surface->EndDoc();
        surface->Finish();
    }
    const std::string text = PdfText(path);
    EXPECT_NE(text.find("[UNIT PAGE 1 OF 1] [UNIT1.PAS]"), std::string::npos) << text;
    EXPECT_NE(text.find("procedure TForm1.Print; { prints }"), std::string::npos) << text;
    EXPECT_NE(text.find("Writeln(Total);"), std::string::npos) << text;

    const std::vector<PdfFont> fonts = PdfFonts(path);
    EXPECT_TRUE(HasFont(fonts, "LiberationSerif"));
    EXPECT_TRUE(HasFont(fonts, "LiberationSerif-Bold"));
    EXPECT_TRUE(HasFont(fonts, "LiberationSerif-Italic"));
}

TEST_F(PdfPrinterSurfaceTest, ATabIsMeasuredAndDrawnAsOneSpace) {
    const std::string path = PdfPath("tab.pdf");
    auto surface = MakePdfFileSurface(path);
    SetFont(*surface, "Times New Roman", 10, 0);
    const int space = surface->TextWidth(" ");
    ASSERT_GT(space, 0);
    EXPECT_EQ(surface->TextWidth("\t"), space);
    EXPECT_EQ(surface->TextWidth("\t\t"), surface->TextWidth("  "));
    EXPECT_LT(surface->TextWidth("\t\t"), 100) << "no tab stop";
    EXPECT_EQ(surface->TextWidth("a\tb"), surface->TextWidth("a b"));
    surface->BeginDoc("tab");
    surface->TextOut(325, 100, "\tbegin");
    surface->EndDoc();
    surface->Finish();
    EXPECT_NE(PdfText(path).find("begin"), std::string::npos);
}

TEST_F(PdfPrinterSurfaceTest, LettersOfEveryScriptReachThePdf) {
    const std::string path = PdfPath("scripts.pdf");
    const std::string words[] = {"Магазин", "Κατάστημα", "商店", "café"};
    {
        auto surface = MakePdfFileSurface(path);
        surface->BeginDoc("Магазин");
        int y = 100;
        for (const std::string& word : words) {
            for (const int style : {0, int{StyleBold}, int{StyleItalic}}) {
                SetFont(*surface, "Times New Roman", 10, style);
                // One character at a time, as the renderer draws, and whole, as a plain line.
                int x = 325;
                for (const std::string& one : Utf8Characters(word)) {
                    surface->TextOut(x, y, one);
                    x += surface->TextWidth(one);
                }
                surface->TextOut(1200, y, word);
                y += 52;
            }
        }
        surface->EndDoc();
        surface->Finish();
    }
    const std::string text = PdfText(path);
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        std::size_t count = 0;
        for (std::size_t at = text.find(word); at != std::string::npos;
             at = text.find(word, at + 1))
            ++count;
        EXPECT_EQ(count, 6u) << text;
    }
    const std::vector<PdfFont> fonts = PdfFonts(path);
    EXPECT_TRUE(HasFont(fonts, "LiberationSerif"));
    // Liberation has no Chinese: another installed font draws it.
    bool fallback = false;
    for (const PdfFont& font : fonts)
        fallback = fallback || (font.embedded && font.name.find("Liberation") == std::string::npos);
    EXPECT_TRUE(fallback) << ::testing::PrintToString(fonts.size());
}

// Letters of scripts no installed font has print as the body font's
// missing-glyph box, each still copying as itself, whether the renderer
// draws them one at a time or the text channel writes them as lines.
TEST_F(PdfPrinterSurfaceTest, LettersNoFontHasPrintAsBoxesThatCopyAsThemselves) {
    // Malayalam, Devanagari, Tibetan, Tamil, Sinhala, Ethiopic, Khmer, Myanmar.
    const std::string words[] = {"ഇ", "हिन्दी", "ཀཁ", "தமிழ்", "සිංහල", "ሀገር", "ខ្មែរ", "မြန်မာ"};
    const std::string canvas = PdfPath("canvas.pdf");
    const std::string text = PdfPath("text.pdf");
    {
        auto surface = MakePdfFileSurface(canvas);
        surface->BeginDoc("UNIT1.PAS");
        int y = 100;
        for (const bool glyphRuns : {true, false}) {
            surface->SetGlyphRuns(glyphRuns);
            for (const int style : {0, int{StyleBold}, int{StyleItalic | StyleUnderline}}) {
                for (const std::string& word : words) {
                    SetFont(*surface, "Courier New", 10, style);
                    int x = 325;
                    surface->TextOut(x, y, "// ");
                    x += surface->TextWidth("// ");
                    for (const std::string& one : Utf8Characters(word)) {
                        surface->TextOut(x, y, one);
                        const int width = surface->TextWidth(one);
                        EXPECT_GT(width, 0) << word;
                        x += width;
                    }
                    surface->TextOut(x, y, " end");
                    surface->TextOut(1500, y, word + " whole");
                    EXPECT_GT(surface->TextWidth(word + " whole"), surface->TextWidth(" whole"));
                    y += 45;
                }
            }
        }
        surface->EndDoc();
        surface->Finish();
    }
    {
        auto surface = MakePdfFileSurface(text);
        TextChannel prn;
        prn.Assign(surface.get());
        prn.Rewrite("README.TXT");
        for (const std::string& word : words) {
            prn.Write("line " + word + " end");
            prn.WriteLn();
        }
        prn.Close();
        surface->Finish();
    }
    for (const std::string& path : {canvas, text}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(PdfPageCount(path), 1);
        const std::string copied = PdfText(path);
        for (const std::string& word : words)
            EXPECT_NE(copied.find(word), std::string::npos) << word << "\n" << copied;
        // Only the body font is embedded: no box of Qt's own without a font.
        for (const PdfFont& font : PdfFonts(path)) {
            EXPECT_TRUE(font.embedded) << font.name;
            EXPECT_EQ(font.name.rfind("Liberation", 0), 0u) << font.name;
        }
        // Each box takes the room of the body font's box.
        for (const std::string& word : words) {
            bool found = false;
            for (const PdfWord& shown : PdfWords(path))
                if (shown.text.find(word) != std::string::npos) {
                    found = true;
                    EXPECT_GT(shown.box[2] - shown.box[0], 4.0) << word;
                }
            EXPECT_TRUE(found) << word;
        }
    }
}

TEST_F(PdfPrinterSurfaceTest, DocumentsOfOneCommandArePagesOfOneFile) {
    const std::string path = PdfPath("project.pdf");
    {
        auto surface = MakePdfFileSurface(path);
        surface->BeginDoc("PROJECT1.DPR");
        surface->TextOut(325, 100, "first page of the project");
        surface->NewPage();
        surface->TextOut(325, 100, "second page of the project");
        surface->EndDoc();
        EXPECT_FALSE(surface->Printing());
        surface->BeginDoc("UNIT1.PAS");
        EXPECT_TRUE(surface->Printing());
        surface->TextOut(325, 100, "the unit on a page of its own");
        surface->EndDoc();
        surface->Finish();
    }
    ASSERT_EQ(PdfPageCount(path), 3);
    EXPECT_NE(PdfText(path, 1).find("first page of the project"), std::string::npos);
    EXPECT_NE(PdfText(path, 2).find("second page of the project"), std::string::npos);
    EXPECT_NE(PdfText(path, 3).find("the unit on a page of its own"), std::string::npos);
}

// A command that failed, whether given up or never finished, leaves the
// earlier file as it was, and no file where there was none.
TEST_F(PdfPrinterSurfaceTest, FailedCommandKeepsTheEarlierFile) {
    const std::string earlier = "%PDF-1.4 the earlier file\n";
    for (const bool hadFile : {true, false}) {
        for (const bool abandoned : {true, false}) {
            SCOPED_TRACE(std::to_string(hadFile) + std::to_string(abandoned));
            const std::string path = PdfPath("failed.pdf");
            QFile::remove(QString::fromStdString(path));
            if (hadFile) {
                QFile file(QString::fromStdString(path));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(earlier.data(), qint64(earlier.size()));
            }
            try {
                auto surface = MakePdfFileSurface(path);
                surface->BeginDoc("UNIT1.PAS");
                surface->TextOut(325, 100, "printed before the failure");
                surface->NewPage();
                surface->TextOut(325, 100, "second page");
                if (abandoned) {
                    surface->EndDoc();
                    surface->Abandon();
                }
                throw PlatformError("Cannot open file UNIT2.PAS");
            } catch (const PlatformError&) {
            }
            QFile file(QString::fromStdString(path));
            if (hadFile) {
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_EQ(file.readAll().toStdString(), earlier);
            } else {
                EXPECT_FALSE(file.exists());
            }
            EXPECT_EQ(QDir(dir.path())
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                          .size(),
                      hadFile ? 1 : 0);
        }
    }
}

// Text mode: the channel lays the lines out and the surface ends the
// document when the channel closes.
TEST_F(PdfPrinterSurfaceTest, TextChannelPrintsThroughThePdfSurface) {
    const std::string path = PdfPath("channel.pdf");
    {
        auto surface = MakePdfFileSurface(path);
        TextChannel prn;
        prn.Assign(surface.get());
        prn.Rewrite("README.TXT");
        prn.Write("first line\tafter a tab");
        prn.WriteLn();
        prn.Write("second line\fon the next page");
        prn.Close();
        EXPECT_FALSE(surface->Printing());
        surface->Finish();
    }
    ASSERT_EQ(PdfPageCount(path), 2);
    const std::string first = PdfText(path, 1);
    EXPECT_NE(first.find("first line"), std::string::npos) << first;
    EXPECT_NE(first.find("after a tab"), std::string::npos) << first;
    EXPECT_NE(first.find("second line"), std::string::npos) << first;
    EXPECT_NE(PdfText(path, 2).find("on the next page"), std::string::npos);
}

TEST_F(PdfPrinterSurfaceTest, RefusesWhatNoOpenDocumentAllows) {
    struct Case {
        const char* what;
        std::function<void(PdfPrinterSurface&)> action;
        const char* message;
    };
    const Case cases[] = {
        {"a document while one is open",
         [](PdfPrinterSurface& s) {
             s.BeginDoc("a");
             s.BeginDoc("b");
         },
         "Printing in progress"},
        {"text before the document", [](PdfPrinterSurface& s) { s.TextOut(0, 0, "x"); },
         "I/O error 103"},
        {"a rectangle after the document",
         [](PdfPrinterSurface& s) {
             s.BeginDoc("a");
             s.EndDoc();
             s.Rectangle(0, 0, 10, 10);
         },
         "I/O error 103"},
        {"a new page before the document", [](PdfPrinterSurface& s) { s.NewPage(); },
         "I/O error 103"},
        {"a document after the file was finished",
         [](PdfPrinterSurface& s) {
             s.BeginDoc("a");
             s.EndDoc();
             s.Finish();
             s.BeginDoc("b");
         },
         "I/O error 103"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto surface = MakePdfFileSurface(PdfPath("refuse.pdf"));
        EXPECT_EQ(PlatformErrorOf([&] { c.action(*surface); }), c.message);
    }
}

TEST_F(PdfPrinterSurfaceTest, PrintDialogsFileChoiceGivesAPdfOnItsPaper) {
    const std::string path = PdfPath("chosen.pdf");
    {
        QPrinter chosen;
        chosen.setOutputFileName(QString::fromStdString(path));
        chosen.setPageSize(QPageSize(QPageSize::Letter));
        auto surface = MakeChosenPrinterSurface(chosen);
        // Letter less a quarter inch on every side.
        EXPECT_EQ(surface->PageWidth(), 2400);
        EXPECT_EQ(surface->PageHeight(), 3150);
        surface->BeginDoc("chosen");
        surface->TextOut(325, 100, "printed to the chosen file");
        surface->EndDoc();
        surface->Finish();
    }
    EXPECT_NE(PdfText(path).find("printed to the chosen file"), std::string::npos);
    EXPECT_NE(RunTool("pdfinfo", {path}).output.find("612 x 792 pts"), std::string::npos);
}

TEST_F(PdfPrinterSurfaceTest, UnwritablePdfFileIsAnIOError) {
    auto surface = MakePdfFileSurface(PdfPath("no/such/folder/out.pdf"));
    EXPECT_EQ(PlatformErrorOf([&] { surface->BeginDoc("x"); }), "I/O error 160");
    EXPECT_FALSE(surface->Printing());
}

// The frame of a page and the box of a heading: a one-unit outline whose right
// and bottom edges stay outside; what was drawn inside before stays visible.
TEST_F(PdfPrinterSurfaceTest, RectangleIsAnOutlineThatHidesNothing) {
    const std::string path = PdfPath("frame.pdf");
    {
        auto surface = MakePdfFileSurface(path);
        surface->BeginDoc("frame");
        surface->TextOut(500, 500, "drawn before the frame");
        surface->Rectangle(300, 75, 2400, 3075);
        surface->TextOut(500, 700, "drawn inside the frame");
        surface->EndDoc();
        surface->Finish();
    }
    const QImage page = RenderPdfPage(path, 1, 300);
    ASSERT_GE(page.width(), 2479);
    // Positions on the surface, from its origin a quarter inch or less inside the sheet.
    const QPoint origin = PdfPage(SystemPaper()).origin;
    const auto ink = [&](int x, int y) {
        return qGray(page.pixel(x + origin.x(), y + origin.y())) < 128;
    };
    struct Point {
        int x, y;
        bool inked;
    };
    const Point points[] = {
        {299, 1000, false},  {300, 1000, true},  {301, 1000, false},   // left edge
        {2398, 1000, false}, {2399, 1000, true}, {2400, 1000, false},  // right edge
        {1000, 74, false},   {1000, 75, true},   {1000, 76, false},    // top edge
        {1000, 3073, false}, {1000, 3074, true}, {1000, 3075, false},  // bottom edge
    };
    for (const Point& p : points) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(ink(p.x, p.y), p.inked);
    }
    const auto inkIn = [&](int top) {
        int n = 0;
        for (int y = top; y < top + 46; ++y)
            for (int x = 500; x < 900; ++x)
                n += ink(x, y) ? 1 : 0;
        return n;
    };
    EXPECT_GT(inkIn(500), 500);
    EXPECT_GT(inkIn(700), 500);
}

// The page the canvas-mode renderer draws: characters one by one in changing
// styles, a numbered line, a framed heading, a long line of text.
void DrawSamplePage(PrinterSurface& surface) {
    surface.BeginDoc("sample");
    SetFont(surface, "Times New Roman", 8, StyleItalic);
    surface.TextOut(700, 25, "[UNIT PAGE 1 OF 1] [SAMPLE.PAS - 01/02/2026 10:11:12]");
    SetFont(surface, "Times New Roman", 10, 0);
    surface.Rectangle(300, 75, 2400, 3075);
    struct Piece {
        int style;
        const char* text;
    };
    const Piece line[] = {{StyleBold, "procedure"},
                          {0, " TForm1.PrintAll(Sender: "},
                          {StyleBold, "TObject"},
                          {0, ");  "},
                          {StyleItalic, "{ walks every unit }"}};
    for (int row = 0; row < 57; ++row) {
        const int y = 98 + 52 * row;
        SetFont(surface, "Times New Roman", 10, 0);
        const std::string number = std::to_string(row + 1);
        surface.TextOut(285 - surface.TextWidth(number), y, number);
        if (row == 3)
            surface.Rectangle(320, y - 5, 1500, y + 52);
        int x = 325;
        for (const Piece& p : line) {
            SetFont(surface, "Times New Roman", 10, p.style);
            x = DrawByCharacter(surface, x, y, p.text);
        }
    }
    SetFont(surface, "Times New Roman", 10, 0);
    surface.TextOut(325, 3150, "A whole line in one call: fi fl ffi AV To Wa 1234567890 ();");
    SetFont(surface, "Times New Roman", 10, StyleUnderline);
    DrawByCharacter(surface, 325, 3200, "procedure TForm1.Underlined;");
    SetFont(surface, "Courier", 10, 0);
    surface.TextOut(0, 3250, "      123: Courier line numbers");
    surface.EndDoc();
}

// A PDF of `documents` sample pages, drawn with or without glyph runs.
std::string WriteSamplePdf(const std::string& path, int documents, bool glyphRuns) {
    auto surface = MakePdfFileSurface(path);
    surface->SetGlyphRuns(glyphRuns);
    for (int i = 0; i < documents; ++i)
        DrawSamplePage(*surface);
    surface->Finish();
    return path;
}

qint64 FileSize(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).size();
}

// The sample page drawn by Qt's own painter and PDF writer, one call per text.
std::string WriteQtSamplePdf(const std::string& path, int documents) {
    QtPainterSurface surface(path);
    for (int i = 0; i < documents; ++i)
        DrawSamplePage(surface);
    surface.Finish();
    return path;
}

// The page the program writes is the page Qt's painter draws: every glyph,
// frame and underline. Drawn from the glyph table or by Qt's shaping, the
// program's pages are the same to the pixel. Against Qt's own file the ink is
// the same to 0.2 % (a missing underline or frame edge is more), and glyph
// edges may fall a fraction of a pixel apart where Qt's arithmetic lands a
// hair below a whole unit (under 1 % of the ink; where every glyph is, to a
// hundredth of a point, the word boxes below show).
TEST_F(PdfPrinterSurfaceTest, PagesLookAsQtsPainterDrawsThem) {
    const QImage table = RenderPdfPage(WriteSamplePdf(PdfPath("table.pdf"), 1, true), 1, 300);
    const QImage shaped = RenderPdfPage(WriteSamplePdf(PdfPath("shaped.pdf"), 1, false), 1, 300);
    const QImage qt = RenderPdfPage(WriteQtSamplePdf(PdfPath("qt.pdf"), 1), 1, 300);
    ASSERT_FALSE(table.isNull());
    const int ink = InkedPixels(table, table.rect());
    EXPECT_GT(ink, 10000);
    EXPECT_EQ(PixelsApart(table, shaped, 64), 0);
    EXPECT_NEAR(InkedPixels(qt, qt.rect()), ink, ink / 500);
    const int differing = PixelsApart(table, qt, 64);
    EXPECT_GE(differing, 0);
    EXPECT_LT(differing, ink / 100);
}

// Draws every character below 256, one at a time in each style as the
// renderer draws, Times and Courier mixed.
void DrawEveryCharacter(PrinterSurface& surface) {
    surface.BeginDoc("bytes");
    const int styles[] = {0, StyleBold, StyleItalic, StyleBold | StyleItalic};
    int y = 100;
    for (const int style : styles) {
        for (int first = 32; first < 256; first += 56) {
            int x = 100;
            for (int byte = first; byte < first + 56 && byte < 256; ++byte) {
                if (byte == 0xAD)
                    continue;
                SetFont(surface, byte % 7 == 0 ? "Courier" : "Times New Roman", 10,
                        byte % 5 == 0 ? 0 : style);
                const std::string one = Character(byte);
                surface.TextOut(x, y, one);
                x += surface.TextWidth(one);
                // Words of a few characters, so the boxes show every position.
                if (byte % 4 == 3)
                    x = DrawByCharacter(surface, x, y, " ");
            }
            y += 60;
        }
    }
    surface.EndDoc();
    surface.Finish();
}

// Every character below 256 lands where Qt's painter puts it, whether its
// glyph comes from the table or from Qt's shaping: the words the PDF reader
// finds have the same boxes. (The soft hyphen is the one character they draw
// differently: drawText hides it, the table shows its glyph, as the printed
// page always has.)
TEST_F(PdfPrinterSurfaceTest, EveryCharacterLandsWhereQtsPainterPutsIt) {
    const auto write = [&](const char* name, bool glyphRuns) {
        const std::string path = PdfPath(name);
        auto surface = MakePdfFileSurface(path);
        surface->SetGlyphRuns(glyphRuns);
        DrawEveryCharacter(*surface);
        surface->Finish();
        return path;
    };
    const std::string table = write("table.pdf", true);
    ExpectSameWords(write("shaped.pdf", false), table, 150);
    const std::string qt = PdfPath("qt.pdf");
    {
        QtPainterSurface reference(qt);
        DrawEveryCharacter(reference);
    }
    ExpectSameWords(qt, table, 150);
}

// Letters the chosen font lacks come from another installed face, as Qt's
// painter takes them; in an italic font a face without italics leans as Qt
// leans it (the reader's boxes of leaning glyphs are taller).
TEST_F(PdfPrinterSurfaceTest, LettersFromOtherFacesLandWhereQtsPainterPutsThem) {
    const auto draw = [](PrinterSurface& surface) {
        surface.BeginDoc("faces");
        int y = 100;
        for (const int style : {0, int{StyleItalic}, int{StyleBold}}) {
            SetFont(surface, "Times New Roman", 10, style);
            surface.TextOut(100, y, "\xE4\xB8\xAD\xE6\x96\x87 \xCE\xA9\xE2\x88\x91");
            y += 60;
        }
        surface.EndDoc();
        surface.Finish();
    };
    const std::string ours = PdfPath("ours.pdf");
    draw(*MakePdfFileSurface(ours));
    const std::string qt = PdfPath("qt.pdf");
    {
        QtPainterSurface reference(qt);
        draw(reference);
    }
    ExpectSameWords(qt, ours, 5);
}

// What a second page adds to the file is its drawing alone (the fonts are in
// already): a small part of what Qt's own PDF writer spends on it.
TEST_F(PdfPrinterSurfaceTest, APageIsAFractionOfQtsOwn) {
    const qint64 ours = FileSize(WriteSamplePdf(PdfPath("two.pdf"), 2, true)) -
                        FileSize(WriteSamplePdf(PdfPath("one.pdf"), 1, true));
    const qint64 qts = FileSize(WriteQtSamplePdf(PdfPath("qt2.pdf"), 2)) -
                       FileSize(WriteQtSamplePdf(PdfPath("qt1.pdf"), 1));
    EXPECT_GT(ours, 0);
    EXPECT_LT(ours * 3, qts);
}

}  // namespace

// The form picture's outlines and clip: a dashed outline has gaps where a
// plain one has none, and nothing drawn under a clip shows outside it, until
// the clip is reset.
TEST_F(PdfPrinterSurfaceTest, DashedOutlinesAndTheClip) {
    const std::string path = PdfPath("picture.pdf");
    {
        auto surface = MakePdfFileSurface(path);
        surface->BeginDoc("picture");
        surface->DashedRectangle(300, 300, 1300, 600);
        surface->SetClipRect(300, 1000, 700, 1100);
        SetFont(*surface, "Arial", 10, 0);
        surface->TextOut(500, 1030, "WWWWWWWWWWWWWWWWWWWWWWWWWW");
        surface->Rectangle(200, 1050, 2000, 1080);
        surface->ResetClip();
        surface->TextOut(500, 1300, "WWWWWWWWWWWWWWWWWWWWWWWWWW");
        surface->EndDoc();
        surface->Finish();
    }
    const QImage page = RenderPdfPage(path, 1, 300);
    ASSERT_GE(page.width(), 2479);
    // Positions on the surface, from its origin a quarter inch or less inside the sheet.
    const QPoint origin = PdfPage(SystemPaper()).origin;
    const auto ink = [&](int x, int y) {
        return qGray(page.pixel(x + origin.x(), y + origin.y())) < 128;
    };
    int inked = 0;
    for (int x = 310; x < 1290; ++x)
        inked += ink(x, 300) ? 1 : 0;
    EXPECT_GT(inked, 400) << "the top edge is drawn";
    EXPECT_LT(inked, 900) << "with gaps between its dashes";
    const auto inkIn = [&](int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                n += ink(x, y) ? 1 : 0;
        return n;
    };
    EXPECT_GT(inkIn(500, 1030, 700, 1080), 500) << "inside the clip";
    EXPECT_EQ(inkIn(701, 1000, 2100, 1100), 0) << "right of the clip";
    EXPECT_EQ(inkIn(150, 1000, 299, 1100), 0) << "left of the clip";
    EXPECT_GT(inkIn(900, 1300, 1300, 1350), 500) << "after the reset";
}
