// Nothing printed is lost: a unit with lines far wider than the body, in a
// folder far deeper than the header's width, printed into a PDF on A4 and on
// Letter in both modes, read back with pdftotext.
#include <algorithm>
#include <cctype>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <QPageSize>

#include "platform/print/paper_size.h"
#include "platform/print/pdf_surface.h"
#include "printers/file_printers.h"
#include "tests/printers/printer_test_support.h"
#include "tests/support/pdf_tools.h"

namespace {

// Checks that a long-lined unit saved in a deep folder prints into a PDF with every character
// present, in order, and inside the margins. The unit is built once and then printed for six paper
// and mode cases. Each case prints through the file printer onto a PDF surface and reads the job's
// page count before finishing the surface. It then reads every page's word boxes back from the PDF
// and checks where they fall. Words from the header, footer, continuation marks and line numbers
// are set aside; the rest, joined, must equal the source with its whitespace removed. PDF points
// are scaled to device units at 300 per inch, so a quarter inch (18 points) becomes 75 units.
constexpr double UnitsPerPoint = 300.0 / 72.0;

// A unit shaped like a real long-lined one: 811 lines, mostly short, some of
// 200 and more characters (long declarations, comments, procedure headings,
// strings), all under the line buffer's old limits so the test holds before
// and after they go.
std::vector<std::string> LongLinedUnit() {
    std::vector<std::string> lines = {"unit TextEncodingConverter;", "", "interface", "",
                                      "uses MacTypes, CFBase;",      "", "const"};
    const std::string words =
        "kTECUnmappableElementErr kTECIncompleteElementErr kTECDirectionErr "
        "kTECGlobalsUnavailableErr kTECItemUnavailableErr kTECUsedFallbacksStatus ";
    int n = 0;
    // Each pass adds one constant. Every 20th also adds a long comment line, and every 25th a
    // function heading of well over 200 characters.
    while (lines.size() < 300) {
        ++n;
        lines.push_back("  kTextEncoding" + std::to_string(n) + " = " + std::to_string(n * 7) +
                        ";");
        if (n % 20 == 0)
            lines.push_back("  { " + words + words.substr(0, 60 + n % 40) + "}");
        if (n % 25 == 0)
            lines.push_back("function TECGetAvailableTextEncodings" + std::to_string(n) +
                            "( availableEncodings: TextEncodingPtr; maxAvailableEncodings: "
                            "ItemCount; var actualAvailableEncodings: ItemCount ): OSStatus; "
                            "external name '_TECGetAvailableTextEncodings';");
    }
    lines.push_back("");
    lines.push_back("implementation");
    // Each block adds ten lines: heading, begin, result, five assignments, end and a blank. The
    // last block can therefore run past 800.
    for (int block = 0; lines.size() < 800; ++block) {
        const std::string name = "TECConvert" + std::to_string(block);
        if (block % 4 == 0)
            lines.push_back("procedure " + name +
                            "WithAVeryLongName( encodingConverter: TECObjectRef; inputBuffer: "
                            "ConstTextPtr; inputBufferLength: ByteCount; var actualInputLength: "
                            "ByteCount; outputBuffer: TextPtr );");
        else
            lines.push_back("procedure " + name + "(x: Integer);");
        lines.push_back("begin");
        if (block % 3 == 0)
            lines.push_back("  Result := 'W" +
                            std::string(static_cast<std::size_t>(180 + block % 55), 'M') + "';");
        else
            lines.push_back("  Result := 'short';");
        for (int k = 0; k < 5; ++k)
            lines.push_back("  x := x + " + std::to_string(k) + ";");
        lines.push_back("end;");
        lines.push_back("");
    }
    // Cuts any overshoot of the last block. Ten filler lines and the final line then make exactly
    // 811.
    lines.resize(800);
    while (lines.size() < 810)
        lines.push_back("{ end of unit }");
    lines.push_back("end.");
    return lines;
}

// Every line, including the last, ends in CR LF.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Drops all whitespace so the comparison does not depend on how pdftotext splits words or where
// continuations break.
std::string NonBlank(const std::string& text) {
    std::string kept;
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            kept += c;
    return kept;
}

// A word's box in device units on the sheet.
struct Box {
    double x1, y1, x2, y2;
};

// Scales each of the four point coordinates by the same factor; the box's order follows
// PdfWord::box[0..3].
Box InUnits(const PdfWord& w) {
    return {w.box[0] * UnitsPerPoint, w.box[1] * UnitsPerPoint, w.box[2] * UnitsPerPoint,
            w.box[3] * UnitsPerPoint};
}

// The label feeds SCOPED_TRACE; canvas sets the boxes option and numbered the line numbers.
struct Case {
    const char* what;
    QPageSize::PageSizeId paper;
    bool canvas;
    bool numbered;
};

TEST(LongLines, EveryCharacterOfALongLinedUnitInADeepFolderLandsInsideTheMargins) {
    const std::vector<std::string> source = LongLinedUnit();
    ASSERT_EQ(source.size(), 811u);
    const std::string text = Joined(source);
    // Keeps the whole text under 32758 bytes, each line at most 255, and more than 30 lines of 200
    // or more.
    ASSERT_LT(text.size(), 32758u);
    for (const std::string& line : source)
        ASSERT_LE(line.size(), 255u);
    ASSERT_GT(std::count_if(source.begin(), source.end(),
                            [](const std::string& l) { return l.size() >= 200; }),
              30);

    const Case cases[] = {
        {"A4, canvas", QPageSize::A4, true, false},
        {"A4, text mode", QPageSize::A4, false, false},
        {"Letter, canvas, numbered", QPageSize::Letter, true, true},
        {"Letter, text mode, numbered", QPageSize::Letter, false, true},
        {"A4, canvas, numbered", QPageSize::A4, true, true},
        {"Letter, text mode", QPageSize::Letter, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::string deep =
            "packages-of-a-real-project/univint-and-friends/src/interfaces-for-the-"
            "operating-system/text-encodings/converters-and-their-units";
        const std::string name = deep + "/TextEncodingConverter.pas";
        folder.Write(name, text);
        const std::string path = folder.Path(name);
        // The folder part of the path alone is at least 120 characters, so it cannot fit the
        // header's width unshortened.
        ASSERT_GE(path.size() - std::string("TextEncodingConverter.pas").size(), 120u);
        const std::string pdf = folder.Path("out.pdf");

        FilePrinterFixture fixture;
        fixture.Set(Options{.boxes = c.canvas, .numbered = c.numbered});
        fixture.form.Printer = MakePdfFileSurface(pdf, QPageSize(c.paper));
        FilePrinterFixture::Choose(path);
        PrintUnit(fixture.form);
        // Read before Finish, so the count is the one this job produced.
        const int16_t totalPages = PrintJob.TotalPages;
        fixture.form.Printer->Finish();

        const PageGeometry page = PdfPage(QPageSize(c.paper));
        const double ox = page.origin.x();
        const double oy = page.origin.y();
        const std::vector<PdfPageWords> pages = PdfWordsByPage(pdf);
        ASSERT_EQ(static_cast<int>(pages.size()), totalPages);
        // At least 16 pages, more than 811 lines at 57 rows a page would need, because long lines
        // take continuation rows.
        ASSERT_GT(totalPages, 811 / 57 + 1);

        std::string body;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const double sheetWidth = pages[p].width * UnitsPerPoint;
            const double sheetHeight = pages[p].height * UnitsPerPoint;
            std::string header;
            for (const PdfWord& w : pages[p].words) {
                const Box b = InUnits(w);
                // A quarter inch clear on every side (a hundredth of a unit for rounding).
                EXPECT_GE(b.x1, 75 - 0.01) << w.text;
                EXPECT_GE(b.y1, 75 - 0.01) << w.text;
                EXPECT_LE(b.x2, sheetWidth - 75 + 0.01) << w.text;
                EXPECT_LE(b.y2, sheetHeight - 75 + 0.01) << w.text;
                // Header words must sit horizontally within the frame's span. They are collected
                // with spaces so the checks below can search them.
                if (b.y1 < oy + 75) {  // the header, above the frame
                    header += w.text + " ";
                    EXPECT_GE(b.x1, ox + 300) << w.text;
                    EXPECT_LE(b.x2, ox + 2400) << w.text;
                    continue;
                }
                if (b.y1 >= oy + 3075)  // the footer
                    continue;
                // No body row reaches the footer, nor in canvas mode the frame's foot.
                EXPECT_LT(b.y2, oy + (c.canvas ? 3075 : 3080)) << w.text;
                // In canvas mode a word ending at or left of ox + 300 belongs to the number
                // margin; any other word must fit within the frame.
                const bool margin = c.canvas ? b.x2 <= ox + 300 : false;
                if (c.canvas && !margin) {
                    EXPECT_GE(b.x1, ox + 300) << w.text;
                    EXPECT_LE(b.x2, ox + 2400) << w.text;
                }
                if (w.text == "\u00BB")
                    continue;  // a continuation's mark
                // A run of digits, optionally ending in a colon, that starts left of ox + 300 is
                // taken as a line number. In canvas mode it must also lie wholly in the margin.
                if (c.numbered && std::regex_match(w.text, std::regex("[0-9]+:?")) &&
                    (margin || !c.canvas) && b.x1 < ox + 300)
                    continue;  // a line number
                body += w.text;
            }
            // Each header must carry its page of the total, the file name in capitals and the
            // running page.
            EXPECT_NE(header.find("[UNIT PAGE " + std::to_string(p + 1) + " OF " +
                                  std::to_string(totalPages) + "]"),
                      std::string::npos)
                << header;
            EXPECT_NE(header.find("TEXTENCODINGCONVERTER.PAS"), std::string::npos) << header;
            EXPECT_NE(header.find("[RUNNING PAGE #" + std::to_string(p + 1) + "]"),
                      std::string::npos)
                << header;
        }
        // Equality shows each non-blank source character printed once, in order, with nothing cut
        // or added.
        EXPECT_EQ(body, NonBlank(text));
    }
}

}  // namespace
