/*
 * Tests PrintBuffer, which prints the lines held by the fixture's form to a recording surface, and
 * ResetRendererForLine. Each test sets lines and options on a PrintFixture, calls PrintBuffer,
 * then reads back the recorded surface operations (text, new page, rectangle, begin and end of
 * document) together with the form's gauge, labels and panel. SetUp seeds the shared PrintJob with
 * a header title, a file date and running page 5, which the header strings echo. BodyPages and
 * Headers reduce the recorded operations to body text per page and to the header lines. OnText
 * hooks look at the form at the moment each character is drawn.
 */
#include "engine/buffer_printer.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "engine/print_job.h"
#include "tests/support/print_fixture.h"

namespace {

// Body text starts at this x; line numbers are drawn left of 300, so filtering on x >= TextLeft
// keeps only listing text.
constexpr int TextLeft = 325;

std::vector<std::string> NumberedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("line" + std::to_string(i));
    return lines;
}

// The body lines as drawn, page by page: characters from the left edge of the
// text on, joined by their row.
std::vector<std::vector<std::string>> BodyPages(const RecordingSurface& surface) {
    // Starts with one page; each NewPage op opens the next, so pages.size() is one more than the
    // NewPage count.
    std::vector<std::vector<std::string>> pages(1);
    int row = -1;
    for (const SurfaceOp& op : surface.ops) {
        if (op.kind == SurfaceOp::NewPage) {
            pages.emplace_back();
            row = -1;
        }
        // Rows above 75 or from 3075 down hold the header and footer.
        if (op.kind != SurfaceOp::Text || op.x < TextLeft || op.y < 75 || op.y >= 3075)
            continue;
        // A change of y starts a new line; characters drawn on the same y join, so ops
        // "l","i","n","e","1" at y 98 become "line1".
        if (op.y != row)
            pages.back().emplace_back();
        row = op.y;
        pages.back().back() += op.text;
    }
    return pages;
}

// Header lines are the texts that start with "[UNIT PAGE"; rfind at position 0 is a prefix test.
std::vector<std::string> Headers(const RecordingSurface& surface) {
    std::vector<std::string> headers;
    for (const std::string& text : surface.Texts())
        if (text.rfind("[UNIT PAGE", 0) == 0)
            headers.push_back(text);
    return headers;
}

class PrintBufferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Printed upper-cased in the header, as "SUMMARY".
        PrintJob.HeaderTitle = "summary";
        PrintJob.FileDate = "03.04.1995 10:11:12";
        // A document that starts at 5 shows #5 on its first page and leaves the count one past its
        // last page.
        PrintJob.RunningPage = 5;
    }
    PrintFixture f;
};

// Even an empty buffer prints one page with header, footer and frame, and reports 0 pages; the
// gauge left at 37 is reset to 0 and the running page moves from 5 to 6.
TEST_F(PrintBufferTest, EmptyBufferPrintsOnePageOfZero) {
    f.form.Gauge1->setValue(37);
    PrintBuffer(f.form);
    EXPECT_EQ(Headers(f.surface),
              std::vector<std::string>{
                  "[UNIT PAGE 1 OF 0] [SUMMARY - 03.04.1995 10:11:12] [RUNNING PAGE #5]"});
    EXPECT_EQ(f.surface.Texts().size(), 2u);  // header and footer, no lines
    EXPECT_EQ(f.surface.Count(SurfaceOp::Rect), 1);
    EXPECT_EQ(f.surface.Count(SurfaceOp::NewPage), 0);
    EXPECT_EQ(f.surface.Count(SurfaceOp::BeginDoc), 1);
    EXPECT_EQ(f.surface.Count(SurfaceOp::EndDoc), 1);
    EXPECT_EQ(f.form.Gauge1->value(), 0);
    EXPECT_EQ(f.form.Label5->text(), "0");
    EXPECT_EQ(f.form.Label6->text(), "0");
    EXPECT_EQ(PrintJob.RunningPage, 6);
}

TEST_F(PrintBufferTest, FiftyEighthLineStartsThePageTwo) {
    f.SetLines(NumberedLines(58));
    PrintBuffer(f.form);
    EXPECT_EQ(f.surface.Count(SurfaceOp::NewPage), 1);
    EXPECT_EQ(Headers(f.surface),
              (std::vector<std::string>{
                  "[UNIT PAGE 1 OF 2] [SUMMARY - 03.04.1995 10:11:12] [RUNNING PAGE #5]",
                  "[UNIT PAGE 2 OF 2] [SUMMARY - 03.04.1995 10:11:12] [RUNNING PAGE #6]"}));
    const auto pages = BodyPages(f.surface);
    ASSERT_EQ(pages.size(), 2u);
    const auto lines = NumberedLines(58);
    EXPECT_EQ(pages[0], std::vector<std::string>(lines.begin(), lines.end() - 1));
    EXPECT_EQ(pages[1], std::vector<std::string>{"line58"});
    EXPECT_EQ(f.form.Label7->text(), "2");
    EXPECT_EQ(PrintJob.RunningPage, 7);
}

// Lines are 52 units apart from the first at y 98, so the 57th sits at 98 + 56 * 52 = 3010, still
// above the footer band at 3075.
TEST_F(PrintBufferTest, LastLineOfAFullPageStaysOnIt) {
    f.SetLines(NumberedLines(57));
    PrintBuffer(f.form);
    EXPECT_EQ(f.surface.Count(SurfaceOp::NewPage), 0);
    const auto pages = BodyPages(f.surface);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].size(), 57u);
    // The 57th line starts 2912 units below the first.
    int lowest = 0;
    for (const SurfaceOp& op : f.surface.ops)
        if (op.kind == SurfaceOp::Text && op.x == TextLeft)
            lowest = std::max(lowest, op.y);
    EXPECT_EQ(lowest, 98 + 2912);
}

// After line k the gauge shows (k - 1) * 100 div count, so it never reaches 100: with 200 lines
// the last value is 199 * 100 div 200 = 99. The left-over 55 is cleared before the first line.
TEST_F(PrintBufferTest, GaugeShowsProgressAfterEachLineAndNever100) {
    f.SetLines(std::vector<std::string>(200, "x"));
    f.form.Gauge1->setValue(55);  // left by an earlier document
    // A line's first character is drawn while the gauge still shows the line before.
    std::vector<int> beforeLine;
    f.surface.OnText = [&](const SurfaceOp& op) {
        if (op.x == TextLeft)
            beforeLine.push_back(f.form.Gauge1->value());
    };
    PrintBuffer(f.form);
    ASSERT_EQ(beforeLine.size(), 200u);
    EXPECT_EQ(beforeLine[0], 0);
    EXPECT_EQ(beforeLine[1], 0);  // after the first line
    EXPECT_EQ(beforeLine[3], 1);  // after the third: 2 * 100 div 200
    EXPECT_EQ(beforeLine[199], 99);
    EXPECT_EQ(*std::max_element(beforeLine.begin(), beforeLine.end()), 99);
    EXPECT_EQ(f.form.Gauge1->value(), 99);  // after the last line
}

TEST_F(PrintBufferTest, NumbersTheListingsOwnLines) {
    f.SetNumbered(true);
    f.SetLines({"a", "b", "c"});
    // Numbering restarts at 1 for each listing, ignoring the index left by the file before.
    PrintJob.LineIndex = 40;  // left by the file printed before
    PrintBuffer(f.form);
    std::vector<std::string> numbers;
    std::vector<int> rows;
    for (const SurfaceOp& op : f.surface.ops)
        if (op.kind == SurfaceOp::Text && op.x < 300) {
            numbers.push_back(op.text);
            rows.push_back(op.y);
        }
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(rows, (std::vector<int>{98, 150, 202}));
}

// Style left by the unit before must not carry in, so "x end" starts as code. Each character gets
// one style letter, with '|' between lines; "{ open" opens a comment that runs on through "still
// end }", so that "end" shares the comment's letter, and the last "end" takes the same letter as
// the first line's "end".
TEST_F(PrintBufferTest, ListingStartsAsCodeAndKeepsItsOwnComments) {
    PrintJob.TextStyle = 1;  // the unit before ended inside a comment
    PrintJob.InString = true;
    f.SetLines({"x end", "{ open", "still end }", "end"});
    std::string styles;
    f.surface.OnText = [&](const SurfaceOp& op) {
        if (op.y < 75 || op.y >= 3075)
            return;  // header and footer
        // A character at TextLeft starts a line, so the separator goes before it on every line but
        // the first.
        if (op.x == TextLeft && !styles.empty())
            styles += '|';
        styles += StyleLetter(op.font);
    };
    PrintBuffer(f.form);
    EXPECT_EQ(styles, "..BBB|IIIIII|IIIIIIIIIII|BBB");
}

// Panel1 is hidden during every drawn text and shown again afterwards; the status text and file
// date set before printing are not touched.
TEST_F(PrintBufferTest, HidesTheOptionsPanelWhileTheDocumentIsOpen) {
    f.SetLines({"a", "b"});
    int shown = 0;
    int drawn = 0;
    f.surface.OnText = [&](const SurfaceOp&) {
        ++drawn;
        shown += f.form.Panel1->isHidden() ? 0 : 1;
    };
    f.form.SetStatus("keep");
    PrintBuffer(f.form);
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(f.form.Panel1->isHidden());
    EXPECT_EQ(f.form.Edit1->text(), "keep");
    EXPECT_EQ(PrintJob.FileDate, "03.04.1995 10:11:12");
}

TEST_F(PrintBufferTest, TextModeBreaksThePageWithAFormFeed) {
    f.SetCanvasMode(false);
    f.SetLines(NumberedLines(58));
    PrintBuffer(f.form);
    EXPECT_EQ(f.surface.Count(SurfaceOp::Rect), 0);
    EXPECT_EQ(f.surface.Count(SurfaceOp::NewPage), 1);
    EXPECT_EQ(Headers(f.surface).size(), 2u);
}

// Only TextStyle 1 survives a new line; 0, 2 and 3 all become 0, while WordStart is set and
// ProcHeading cleared each time.
TEST(PrintLineStep, FreshLineKeepsAnOpenCommentOnly) {
    const struct {
        int16_t before;
        int16_t after;
    } cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        PrintFixture f;
        PrintJob.TextStyle = c.before;
        PrintJob.WordStart = false;
        PrintJob.ProcHeading = true;
        ResetRendererForLine(f.form);
        EXPECT_EQ(PrintJob.TextStyle, c.after);
        EXPECT_TRUE(PrintJob.WordStart);
        EXPECT_FALSE(PrintJob.ProcHeading);
    }
}

}  // namespace
