// The text printer: plain lines, wrapped after 98 characters, and the page
// capacity that continuations take from.
#include <set>

#include <QProgressBar>

#include "printers/file_printers.h"
#include "tests/printers/printer_test_support.h"

namespace {

using List = std::vector<std::string>;

// This is the x position of canvas body text; filtering on it leaves out headers, line numbers and
// continuation markers.
constexpr int TextLeft = 325;

// A body line drawn on the surface in canvas mode (an empty text draws nothing).
struct Drawn {
    // The page count starts at 1 on BeginDoc and goes up on each NewPage; any ops drawn before
    // BeginDoc would get page 0.
    int page;  // 1-based within the document
    int y;
    std::string text;
    SurfaceFont font;
};

std::vector<Drawn> DrawnAtTextLeft(const RecordingSurface& surface) {
    std::vector<Drawn> drawn;
    int page = 0;
    for (const SurfaceOp& op : surface.ops) {
        if (op.kind == SurfaceOp::BeginDoc)
            page = 1;
        else if (op.kind == SurfaceOp::NewPage)
            ++page;
        else if (op.kind == SurfaceOp::Text && op.x == TextLeft && !op.text.empty())
            drawn.push_back({page, op.y, op.text, op.font});
    }
    return drawn;
}

// "L001", "L002", ...: each line knows its number; `longOnes` are padded past 98.
std::string NumberedLines(int count, std::initializer_list<int> longOnes, int longLength = 120) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        char name[8];
        // "L%03d" plus the terminator fits the 8-byte buffer for numbers up to 999; for example, 7
        // becomes "L007".
        std::snprintf(name, sizeof name, "L%03d", i);
        std::string line = name;
        if (std::find(longOnes.begin(), longOnes.end(), i) != longOnes.end())
            line += std::string(static_cast<std::size_t>(longLength) - line.size(), '-');
        // Lines end in CR LF, matching the other sample files.
        text += line + "\r\n";
    }
    return text;
}

// Each run owns a fresh folder and fixture, so no output from one run can reach another; Print
// applies the options before it writes and chooses the file.
struct TextRun {
    ScratchFolder folder;
    FilePrinterFixture fixture;

    void Print(const std::string& text, const Options& options) {
        fixture.Set(options);
        folder.Write("t.txt", text);
        fixture.Choose("t.txt");
        PrintTextFile(fixture.form);
    }
    std::vector<Drawn> Body() const { return DrawnAtTextLeft(fixture.surface); }
};

// The alphabet repeats, so each wrapped piece can be told apart. For example,
// Pattern(99).substr(98) is "u", because 98 % 26 is 20.
std::string Pattern(std::size_t length) {
    std::string line;
    for (std::size_t i = 0; i < length; ++i)
        line += static_cast<char>('a' + i % 26);
    return line;
}

TEST(TextPrinter, CanvasModeWrapsAfter98Characters) {
    struct Case {
        std::size_t length;
        List drawn;
    };
    // 97 and 98 characters fit one row; 99 splits into 98 + 1; 255 splits into 98 + 98 + 59.
    const Case cases[] = {
        {97, {Pattern(97)}},
        {98, {Pattern(98)}},
        {99, {Pattern(98), Pattern(99).substr(98)}},
        {255, {Pattern(98), Pattern(255).substr(98, 98), Pattern(255).substr(196)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        TextRun run;
        run.Print(Lines({Pattern(c.length), "next"}), {.boxes = true});
        const std::vector<Drawn> body = run.Body();
        // The extra entry is the "next" line.
        ASSERT_EQ(body.size(), c.drawn.size() + 1);
        for (std::size_t i = 0; i < c.drawn.size(); ++i) {
            EXPECT_EQ(body[i].text, c.drawn[i]);
            // Rows are 52 units apart, and continuation rows keep the same step.
            EXPECT_EQ(body[i].y, body[0].y + 52 * static_cast<int>(i));
        }
        EXPECT_EQ(body.back().text, "next");
        EXPECT_EQ(body.back().y, body[0].y + 52 * static_cast<int>(c.drawn.size()));
        // The buffer line keeps only what was printed first.
        EXPECT_EQ(run.fixture.form.memo1.Line(0), Pattern(std::min<std::size_t>(c.length, 98)));
        // The progress gauge must still end at 100 when lines are wrapped.
        EXPECT_EQ(run.fixture.form.Gauge1->value(), 100);
    }
}

TEST(TextPrinter, AUtf8LineWrapsAfter98CharactersNotBytes) {
    struct Case {
        const char* name;
        std::string character;
    };
    // These characters take two, three and four bytes in UTF-8, so wrapping by bytes would cut
    // well before 98.
    const Case cases[] = {{"two bytes", "é"}, {"three bytes", "中"}, {"four bytes", "😀"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string line98;
        for (int i = 0; i < 98; ++i)
            line98 += c.character;
        TextRun run;
        // The file starts with the UTF-8 byte order mark. The second line has 100 characters, so
        // it wraps after 98 and leaves "x" plus one character.
        run.Print("\xEF\xBB\xBF" + Lines({line98, line98 + "x" + c.character}), {.boxes = true});
        // Wide characters: 98 of them may be wider than the body and go on in a
        // further row, marked; such a row is joined to the one it continues.
        std::set<int> continued;
        // A "»" op at some y marks a continuation row at that height; the loop below joins such a
        // row onto the row before it.
        for (const SurfaceOp& op : run.fixture.surface.ops)
            if (op.kind == SurfaceOp::Text && op.text == "\u00BB")
                continued.insert(op.y);
        std::vector<Drawn> body;
        for (const Drawn& drawn : run.Body()) {
            if (!body.empty() && continued.count(drawn.y))
                body.back().text += drawn.text;
            else
                body.push_back(drawn);
        }
        // After joining, there are two rows of 98 characters and the short tail.
        ASSERT_EQ(body.size(), 3u);
        EXPECT_EQ(body[0].text, line98) << "98 characters make one line";
        EXPECT_EQ(body[1].text, line98);
        EXPECT_EQ(body[2].text, "x" + c.character);
        EXPECT_EQ(run.fixture.form.memo1.Line(1), line98);
    }
}

// The empty line draws nothing but still moves the next line down by one 52-unit step.
TEST(TextPrinter, AnEmptyLineTakesAPlace) {
    TextRun run;
    run.Print(Lines({"first", "", "third"}), {.boxes = true});
    const std::vector<Drawn> body = run.Body();
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[1].text, "third");
    EXPECT_EQ(body[1].y, body[0].y + 2 * 52);
}

// The printed lines of each page, without the text mode's indent.
std::vector<List> Pages(const RecordingSurface& surface) {
    std::vector<List> pages;
    for (const PrintedLine& line : PrintedLines(surface)) {
        if (static_cast<int>(pages.size()) < line.page)
            pages.resize(static_cast<std::size_t>(line.page));
        const auto start = line.text.find_first_not_of(' ');
        pages[static_cast<std::size_t>(line.page - 1)].push_back(
            start == std::string::npos ? "" : line.text.substr(start));
    }
    return pages;
}

// A page holds 57 printed lines, and continuation rows take places too. Two wraps among the first
// 55 lines fill the page at L055. A wrap at place 57 pushes its 22-dash tail (120 - 98) onto page
// 2. A wrap at place 56 puts its tail at place 57, so L057 opens page 2.
TEST(TextPrinter, PageCapacityCountsContinuations) {
    struct Case {
        const char* what;
        int lines;
        std::initializer_list<int> longOnes;
        std::size_t firstPage;     // printed lines on page 1
        const char* lastOnPage1;   // its last line, cut to four characters
        const char* firstOnPage2;  // the buffer line that opens page 2
    };
    const Case cases[] = {
        {"57 plain lines fill a page", 58, {}, 57, "L057", "L058"},
        {"two wraps in the first 55 lines: the 56th opens page 2", 60, {1, 2}, 57, "L055", "L056"},
        {"a wrap in the 57th place: its continuation opens page 2",
         60,
         {57},
         57,
         "L057",
         "----------------------"},
        {"a wrap in the 56th place: the 57th opens page 2", 60, {56}, 57, "----", "L057"},
    };
    // Canvas and text mode must split pages at the same place.
    for (const bool canvas : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (canvas ? " (canvas)" : " (text mode)"));
            TextRun run;
            run.Print(NumberedLines(c.lines, c.longOnes), {.boxes = canvas});
            const std::vector<List> pages = Pages(run.fixture.surface);
            ASSERT_EQ(pages.size(), 2u);
            ASSERT_EQ(pages[0].size(), c.firstPage);
            EXPECT_EQ(pages[0].back().substr(0, 4), c.lastOnPage1);
            EXPECT_EQ(pages[1].front(), c.firstOnPage2);
            // Two pages means exactly one NewPage op.
            EXPECT_EQ(run.fixture.surface.Count(SurfaceOp::NewPage), 1);
        }
    }
}

// 57 lines plus one continuation make 58 places, one more than a page holds, so the header total
// must read 2.
TEST(TextPrinter, ContinuationsAreInThePageTotal) {
    TextRun run;
    run.Print(NumberedLines(57, {10}), {.boxes = true});
    const List headers = Headers(run.fixture.surface);
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0].substr(0, 18), "[UNIT PAGE 1 OF 2]");
    EXPECT_EQ(headers[1].substr(0, 18), "[UNIT PAGE 2 OF 2]");
    // The running page counter stands at 3 after the two pages.
    EXPECT_EQ(PrintJob.RunningPage, 3);
}

// A continuation row shows the number of the buffer line it belongs to, and it keeps the usual
// 52-unit step.
TEST(TextPrinter, NumberedCanvasLinesAndContinuationsCarryTheSameNumber) {
    TextRun run;
    run.Print(Lines({"one", Pattern(130), "three"}), {.boxes = true, .numbered = true});
    const std::vector<PrintedLine> lines = PrintedLines(run.fixture.surface);
    ASSERT_EQ(lines.size(), 4u);
    const std::pair<const char*, std::string> expected[] = {
        {"1", "one"}, {"2", Pattern(98)}, {"2", Pattern(130).substr(98)}, {"3", "three"}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].number, expected[i].first);
        EXPECT_EQ(lines[i].text, expected[i].second);
    }
    EXPECT_EQ(lines[2].y, lines[1].y + 52);
    EXPECT_EQ(lines[3].y, lines[2].y + 52);
}

// In text mode, an unnumbered line gets 22 leading blanks. A numbered line has no indent and puts
// the number in an 11-character field such as "        1: " instead. An empty line still prints
// its indent, and a continuation repeats its line's number.
TEST(TextPrinter, TextModeIndentsUnnumberedLinesBy22Blanks) {
    const std::string indent(22, ' ');
    struct Case {
        bool numbered;
        std::string line;
        List numbers;
        List texts;
    };
    const Case cases[] = {
        {false, "abc", {""}, {indent + "abc"}},
        {false, "", {""}, {indent}},
        {false, Pattern(99), {"", ""}, {indent + Pattern(98), indent + "u"}},
        {true, "abc", {"        1: "}, {"abc"}},
        {true, "", {"        1: "}, {""}},
        {true, Pattern(99), {"        1: ", "        1: "}, {Pattern(98), "u"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.numbered ? "numbered, " : "") + std::to_string(c.line.size()));
        TextRun run;
        run.Print(Lines({c.line, "next"}), {.numbered = c.numbered});
        List numbers, texts;
        for (const PrintedLine& line : PrintedLines(run.fixture.surface)) {
            numbers.push_back(line.number);
            texts.push_back(line.text);
        }
        ASSERT_EQ(texts.size(), c.texts.size() + 1);
        // The following line must follow the same indent rule.
        EXPECT_EQ(texts.back(), c.numbered ? "next" : indent + "next");
        numbers.pop_back();
        texts.pop_back();
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(texts, c.texts);
    }
}

// A line wraps after every 98 characters, each piece numbered like the
// first and taking a place on the page.
TEST(TextPrinter, ALineWrapsAfterEvery98Characters) {
    // 255 characters give three pieces: characters 0-97, 98-195 and 196-254.
    const std::string line = Pattern(255);
    for (const bool canvas : {false, true}) {
        for (const bool numbered : {false, true}) {
            SCOPED_TRACE(std::string(canvas ? "canvas" : "text mode") +
                         (numbered ? ", numbered" : ""));
            TextRun run;
            run.Print(Lines({line, "next"}), {.boxes = canvas, .numbered = numbered});
            const std::vector<PrintedLine> lines = PrintedLines(run.fixture.surface);
            ASSERT_EQ(lines.size(), 4u);
            // Only unnumbered text-mode lines get the 22-blank indent.
            const std::string indent = numbered || canvas ? "" : std::string(22, ' ');
            for (std::size_t i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(lines[i].text, indent + line.substr(98 * i, 98));
                EXPECT_EQ(lines[i].number, lines[0].number);
                if (i > 0) {
                    // In text mode, the step is taken from the first two rows, so the check is
                    // that every step is the same.
                    EXPECT_EQ(lines[i].y, lines[i - 1].y + (canvas ? 52 : lines[1].y - lines[0].y));
                }
            }
            EXPECT_EQ(lines[3].text, indent + "next");
        }
    }
}

// Text that looks like Pascal must print in one plain font. The renderer's style state and the
// procedure list must be left exactly as they were set beforehand.
TEST(TextPrinter, LinesPrintPlainlyAndLeaveTheRendererAlone) {
    TextRun run;
    PrintJob.TextStyle = 1;
    PrintJob.InString = true;
    PrintJob.WordStart = false;
    run.Print(Lines({"begin { not a comment } end;", "procedure P; 'x'"}), {.boxes = true});
    const std::vector<Drawn> body = run.Body();
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0].text, "begin { not a comment } end;");
    EXPECT_EQ(body[1].text, "procedure P; 'x'");
    EXPECT_EQ(body[0].font, body[1].font);
    EXPECT_EQ(body[0].font.style & (StyleBold | StyleItalic), 0);
    EXPECT_EQ(PrintJob.TextStyle, 1);
    EXPECT_TRUE(PrintJob.InString);
    EXPECT_FALSE(PrintJob.WordStart);
    EXPECT_TRUE(run.fixture.form.ListBox3.Empty());
}

// An empty file still prints one page, framed by at least one rectangle, with no body text, and
// the gauge ends at 100.
TEST(TextPrinter, AnEmptyFilePrintsOneFramedPage) {
    TextRun run;
    run.Print("", {.boxes = true});
    EXPECT_EQ(run.fixture.Documents(), 1);
    EXPECT_EQ(run.fixture.surface.Count(SurfaceOp::NewPage), 0);
    EXPECT_GE(run.fixture.surface.Count(SurfaceOp::Rect), 1);
    EXPECT_TRUE(run.Body().empty());
    EXPECT_EQ(run.fixture.form.Gauge1->value(), 100);
}

}  // namespace
