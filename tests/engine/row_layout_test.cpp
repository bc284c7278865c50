// Lines wider than the body: further rows at the body's left edge, marked,
// each taking a place on the page and in the page count.
#include "engine/row_layout.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/buffer_printer.h"
#include "engine/page_layout.h"
#include "engine/print_job.h"
#include "tests/printers/printer_test_support.h"

namespace {

const std::string Mark = "\u00BB";

// Pascal of every style, `length` characters of it (the line buffer still
// reads lines back cut at 255 characters).
std::string LongSource(std::size_t length) {
    const std::string piece = "begin Total := Total + 'Some text'; { a comment } end; ";
    std::string line;
    while (line.size() < length)
        line += piece;
    return line.substr(0, length);
}

int WidthIn(const SurfaceFont& font, const std::string& text) {
    RecordingSurface measure;
    measure.SetFontName(font.name);
    measure.SetFontSize(font.size);
    measure.SetFontStyle(font.style);
    return measure.TextWidth(text);
}

std::vector<PrintedLine> PrintListing(PrintFixture& f, const std::vector<std::string>& lines) {
    f.SetLines(lines);
    PrintJob.RunningPage = 1;
    PrintBuffer(f.form);
    return PrintedLines(f.surface);
}

TEST(ContinuationRows, ACanvasLineWiderThanTheBodyGoesOnInMarkedRowsInsideTheFrame) {
    const std::string wide = LongSource(250);
    for (const bool numbered : {false, true}) {
        SCOPED_TRACE(numbered ? "numbered" : "unnumbered");
        PrintFixture f;
        f.SetNumbered(numbered);
        const std::vector<PrintedLine> lines = PrintListing(f, {"short", wide, "next"});
        ASSERT_GE(lines.size(), 5u);  // three rows at least
        EXPECT_EQ(lines.front().text, "short");
        EXPECT_EQ(lines.back().text, "next");
        std::string joined;
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            SCOPED_TRACE(i);
            joined += lines[i].text;
            EXPECT_EQ(lines[i].y, lines[i - 1].y + LineStep);
            // The number on the line's first row only; the mark on every other.
            EXPECT_EQ(lines[i].number, i == 1 ? (numbered ? "2" : "") : Mark);
        }
        EXPECT_EQ(joined, wide);
        EXPECT_EQ(lines.back().y, lines[lines.size() - 2].y + LineStep);
        EXPECT_EQ(lines.back().number, numbered ? "3" : "");
        for (const SurfaceOp& op : f.surface.ops) {
            if (op.kind != SurfaceOp::Text || IsHeaderOrFooter(op))
                continue;
            if (op.text == Mark) {
                EXPECT_EQ(op.x + WidthIn(op.font, Mark), NumberRight);
                EXPECT_EQ(op.font.style, 0);
            } else if (op.x >= TextLeft) {
                EXPECT_LE(op.x + WidthIn(op.font, op.text), BodyRight) << op.text;
            }
        }
        EXPECT_EQ(PrintJob.TotalPages, 1);
    }
}

// 56 short lines, then one of several rows: its first row fills page 1, the
// others open page 2, and the page count knows it.
TEST(ContinuationRows, RowsFillThePageAndThePageCount) {
    const std::string wide = LongSource(250);
    std::vector<std::string> lines(56, "x");
    lines.push_back(wide);
    lines.push_back("end");
    for (const bool canvas : {true, false}) {
        SCOPED_TRACE(canvas ? "canvas" : "text mode");
        PrintFixture f;
        f.SetCanvasMode(canvas);
        f.SetNumbered(true);
        const std::vector<PrintedLine> printed = PrintListing(f, lines);
        EXPECT_EQ(PrintJob.TotalPages, 2);
        EXPECT_EQ(Headers(f.surface).size(), 2u);
        for (const std::string& header : Headers(f.surface))
            EXPECT_NE(header.find(" OF 2]"), std::string::npos) << header;
        std::map<int, int> perPage;
        for (const PrintedLine& line : printed)
            ++perPage[line.page];
        EXPECT_EQ(perPage[1], 57);
        ASSERT_GE(perPage[2], 2);
        const std::string continued = canvas ? Mark : "        " + Mark + "  ";
        std::string joined;
        for (std::size_t i = 56; i + 1 < printed.size(); ++i) {
            joined += printed[i].text;
            if (i > 56) {
                EXPECT_EQ(printed[i].page, 2);
                EXPECT_EQ(printed[i].number, continued);
            }
        }
        EXPECT_EQ(joined, wide);
        EXPECT_EQ(printed.back().text, "end");
        EXPECT_EQ(printed.back().number, canvas ? "58" : "       58: ");
    }
}

TEST(ContinuationRows, AProcedureBoxFramesAllTheHeadingsRows) {
    const std::string heading =
        "procedure TConverter.Convert(" + LongSource(200) + "; var Done: Boolean);";
    PrintFixture f;
    // A listing scans a word after a separator only.
    f.SetLines({" implementation ", heading});
    PrintJob.RunningPage = 1;
    PrintBuffer(f.form);
    std::vector<SurfaceOp> boxes;
    std::set<int> rows;
    for (const SurfaceOp& op : f.surface.ops) {
        if (op.kind == SurfaceOp::Rect && op.x == BoxLeft)
            boxes.push_back(op);
        if (op.kind == SurfaceOp::Text && !IsHeaderOrFooter(op) && op.x >= TextLeft)
            rows.insert(op.y);
    }
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_GE(rows.size(), 3u);  // "implementation" and the heading's rows
    EXPECT_EQ(boxes[0].y, *std::next(rows.begin()) - BoxAbove);
    EXPECT_EQ(boxes[0].y2, *rows.rbegin() + BoxBelow);
    EXPECT_LE(boxes[0].x2, FrameRight);
    EXPECT_GT(boxes[0].x2, BodyRight - 100);
}

// Text mode: a continuation starts after the number's width, where the
// line's first row started, and no row passes the page's right edge.
TEST(ContinuationRows, TextModeRowsStartAtTheBodysLeftEdge) {
    for (const bool numbered : {false, true}) {
        SCOPED_TRACE(numbered ? "numbered" : "unnumbered");
        PrintFixture f;
        f.SetCanvasMode(false);
        f.SetNumbered(numbered);
        const std::vector<PrintedLine> lines = PrintListing(f, {LongSource(250)});
        ASSERT_GE(lines.size(), 2u);
        std::map<int, int> bodyLeft;  // row y -> left of its first body character
        for (const SurfaceOp& op : f.surface.ops) {
            if (op.kind != SurfaceOp::Text || IsHeaderOrFooter(op))
                continue;
            EXPECT_LE(op.x + WidthIn(op.font, op.text), f.surface.PageWidth());
            const bool body = op.font.name != "Courier" && op.text != Mark;
            if (body && !bodyLeft.count(op.y))
                bodyLeft[op.y] = op.x;
        }
        ASSERT_EQ(bodyLeft.size(), lines.size());
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string text =
                !numbered && i > 0 ? lines[i].text.substr(Mark.size() + 1) : lines[i].text;
            joined += text;
            if (i > 0) {
                EXPECT_EQ(lines[i].number, numbered ? "        " + Mark + "  " : "");
                if (!numbered) {
                    EXPECT_EQ(lines[i].text.substr(0, Mark.size() + 1), Mark + " ");
                }
            }
        }
        EXPECT_EQ(joined, LongSource(250));
        if (numbered) {
            // Courier: the mark's field is as wide as the number's.
            for (const auto& [y, x] : bodyLeft)
                EXPECT_EQ(x, bodyLeft.begin()->second) << y;
        } else {
            for (const auto& [y, x] : bodyLeft)
                EXPECT_GE(x, 0) << y;
        }
    }
}

}  // namespace
