/*
 * Checks how TextChannel lays text onto a drawing surface: where each written piece lands, when
 * lines wrap, when pages break, where tabs stop, which font a piece is drawn in, and how calls on
 * a channel that is not open fail. The fixture's Open binds a RecordingSurface to the channel,
 * opens a document with Rewrite and clears the recorded ops, so a test sees only what its own
 * writes drew. Layout then flattens the drawn text and page breaks into one string to compare. The
 * channel's X, Y and LineHeight carry the position from one write to the next, and calls run in
 * the order Assign, Rewrite, Write or WriteLn, then Close.
 */
#include "engine/text_channel.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QString>

#include "tests/support/platform_error.h"

#include "platform/base/errors.h"
#include "tests/support/recording_surface.h"

// With "Times New Roman" 10 every digit is 21 units wide and a line 46 units
// high, so a drawn line is 48 units and a tab stop every 8 x 23 = 184 units.
namespace {

// What the channel drew, as "text@x,y" items; "|" marks a new page.
std::string Layout(const RecordingSurface& surface) {
    std::string out;
    for (const SurfaceOp& op : surface.ops) {
        std::string item;
        if (op.kind == SurfaceOp::Text)
            item = op.text + "@" + std::to_string(op.x) + "," + std::to_string(op.y);
        if (op.kind == SurfaceOp::NewPage)
            item = "|";
        // BeginDoc, EndDoc and any other kind of op leave the item empty and are skipped, so only
        // drawn text and page breaks show in the result.
        if (item.empty())
            continue;
        // The space goes only between items, so an empty surface gives an empty string and there
        // is never a leading blank.
        if (!out.empty())
            out += ' ';
        out += item;
    }
    return out;
}

class TextChannelTest : public ::testing::Test {
  protected:
    // The default size is the one the CUPS test expects for an A4 surface, 2479 x 3508 units.
    void Open(int pageWidth = 2479, int pageHeight = 3508) {
        surface = std::make_unique<RecordingSurface>(pageWidth, pageHeight);
        prn.Assign(surface.get());
        prn.Rewrite("title");
        // Rewrite has just recorded a BeginDoc op, and clearing it makes every expected layout
        // start with the first piece written.
        surface->ops.clear();
    }

    // The surface is declared before the channel, so the channel, which keeps only a raw pointer
    // to it, is destroyed first.
    std::unique_ptr<RecordingSurface> surface;
    TextChannel prn;
};

TEST_F(TextChannelTest, LaysOutWrittenText) {
    struct Case {
        const char* what;
        int pageWidth;
        int pageHeight;
        const char* text;
        const char* layout;
    };
    const Case cases[] = {
        {"a drawn line is its height + 2", 2479, 3508, "00\r\n0", "00@0,0 0@0,48"},
        {"an empty line is the font height", 2479, 3508, "\r\n\r\n0", "0@0,92"},
        {"drawn line then empty line", 2479, 3508, "0\r\n\r\n0", "0@0,0 0@0,94"},
        {"carriage return only ends the piece", 2479, 3508, "00\r0", "00@0,0 0@42,0"},
        {"a line feed alone returns to x 0", 2479, 3508, "00\n0", "00@0,0 0@0,48"},
        {"page end: y > height - 2 x line height", 2479, 200, "0\r\n0\r\n0\r\n0",
         "0@0,0 0@0,48 0@0,96 | 0@0,0"},
        {"empty lines run to the page height", 2479, 200, "\r\n\r\n\r\n\r\n0", "0@0,184"},
        {"an empty line past the page height", 2479, 200, "\r\n\r\n\r\n\r\n\r\n0", "| 0@0,0"},
        {"form feed starts a page at (0,0)", 2479, 3508, "00\f0", "00@0,0 | 0@0,0"},
        {"a new page's first line has nothing drawn", 2479, 3508, "00\f\r\n0", "00@0,0 | 0@0,46"},
        {"tab to the next stop", 2479, 3508, "0\t0", "0@0,0 0@184,0"},
        {"a tab on a stop moves to the next one", 2479, 3508, "\t\t0", "0@368,0"},
        {"a tab past the page width is a line feed", 500, 3508, "0\t\t\t0", "0@0,0 0@0,48"},
        {"a tab up to the page width stays", 368, 3508, "\t\t\r\n0", "0@0,46"},
        {"wrap by whole characters", 100, 3508, "0000000000", "0000@0,0 0000@0,48 00@0,96"},
        {"a piece that ends on the page width fits", 84, 3508, "0000", "0000@0,0"},
        {"one character more wraps", 84, 3508, "00000", "0000@0,0 0@0,48"},
        {"wrap in the middle of a line", 100, 3508, "000\r0000", "000@0,0 0@63,0 000@0,48"},
        {"a character wider than the page", 10, 3508, "00", "0@0,0 0@0,48"},
        {"wrapping runs into the page end", 42, 150, "000000", "00@0,0 00@0,48 | 00@0,0"},
    };
    // Wrapping traces with 21-unit digits: width 84 holds four digits exactly and a fifth would
    // reach 105. In "000\r0000" the carriage return leaves x at 63, so one digit fits (to 84)
    // before the rest wraps. Width 42 holds two digits per line, and the third line at 96 exceeds
    // 150 - 96, so it starts a new page.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh surface and a reopened channel, so no position or line height
        // carries over from the previous case.
        Open(c.pageWidth, c.pageHeight);
        prn.Write(c.text);
        EXPECT_EQ(Layout(*surface), c.layout);
    }
}

TEST_F(TextChannelTest, RewriteBeginsTheDocumentAtTheTopLeft) {
    RecordingSurface page;
    prn.Assign(&page);
    prn.Rewrite("UNIT1.PAS");
    // Nothing was recorded on this surface before, so BeginDoc with the document title is the only
    // op Rewrite produced.
    ASSERT_EQ(page.ops.size(), 1u);
    EXPECT_EQ(page.ops[0].kind, SurfaceOp::BeginDoc);
    EXPECT_EQ(page.ops[0].text, "UNIT1.PAS");
    EXPECT_TRUE(prn.IsOpen());

    prn.Write("0000\r\n00");
    prn.Close();
    // Close ends the surface's document, so EndDoc is the last op recorded.
    EXPECT_EQ(page.ops.back().kind, SurfaceOp::EndDoc);
    EXPECT_FALSE(prn.IsOpen());

    // A second document starts afresh: position and line height.
    prn.Rewrite("UNIT2.PAS");
    EXPECT_EQ(prn.X(), 0);
    EXPECT_EQ(prn.Y(), 0);
    EXPECT_EQ(prn.LineHeight(), 0);
}

TEST_F(TextChannelTest, EachWriteIsDrawnInTheFontCurrentWhenItEnds) {
    Open();
    prn.Write("00");
    surface->SetFontSize(20);
    surface->SetFontStyle(StyleBold);
    prn.Write("00");
    // Measured after the font change, this is the height the second write was drawn with; the
    // assert below keeps the test meaningful by requiring it to differ from the 10-point height.
    const int bigHeight = surface->TextHeight("0");
    ASSERT_GT(bigHeight, 46);

    ASSERT_EQ(surface->ops.size(), 2u);
    EXPECT_EQ(surface->ops[0].font.size, 10);
    EXPECT_EQ(surface->ops[0].font.style, 0);
    EXPECT_EQ(surface->ops[1].font.size, 20);
    EXPECT_EQ(surface->ops[1].font.style, StyleBold);
    // The second piece starts where the first one's own font ended it.
    EXPECT_EQ(surface->ops[1].x, 42);
    // The taller piece raises the line height to its height + 2.
    EXPECT_EQ(prn.LineHeight(), bigHeight + 2);
    // WriteLn advances Y by the line's height and then clears LineHeight for the next line.
    prn.WriteLn();
    EXPECT_EQ(prn.Y(), bigHeight + 2);
    EXPECT_EQ(prn.LineHeight(), 0);
}

// A listing writes one character at a time and switches fonts within a line
// and back: each character advances by its width in the font of its write.
TEST_F(TextChannelTest, CharacterByCharacterEachWriteTakesItsOwnFontsWidth) {
    struct Step {
        const char* name;
        int size;
        int style;
        const char* text;
    };
    const Step steps[] = {
        {"Times New Roman", 10, 0, "W"}, {"Times New Roman", 10, 0, "i"},
        {"Courier", 10, 0, "W"},         {"Courier", 10, 0, "i"},
        {"Times New Roman", 10, 0, "W"}, {"Times New Roman", 10, StyleBold, "W"},
        {"Courier", 10, 0, "i"},         {"Times New Roman", 14, 0, "W"},
        {"Times New Roman", 10, 0, "W"},
    };
    Open();
    int x = 0;
    std::string expected;
    for (const Step& step : steps) {
        surface->SetFontName(step.name);
        surface->SetFontSize(step.size);
        surface->SetFontStyle(step.style);
        // The expected x for each piece is the sum of the widths of the earlier pieces, each
        // measured in that piece's own font.
        expected +=
            (expected.empty() ? "" : " ") + std::string(step.text) + "@" + std::to_string(x) + ",0";
        prn.Write(step.text);
        // The width is taken while the step's font is still set, so it matches the font the
        // channel advanced by.
        x += surface->TextWidth(step.text);
    }
    EXPECT_EQ(Layout(*surface), expected);
    EXPECT_EQ(prn.X(), x);
    // Courier's "i" is as wide as its "W"; Times's is not: the fonts differ.
    surface->SetFontName("Courier");
    // These guards prove the two fonts give different widths for "i"; if they matched, the
    // expected layout could not tell which font's width the channel used.
    ASSERT_EQ(surface->TextWidth("i"), surface->TextWidth("W"));
    surface->SetFontName("Times New Roman");
    ASSERT_NE(surface->TextWidth("i"), surface->TextWidth("W"));
}

TEST_F(TextChannelTest, EmptyLineAdvancesByTheCurrentFontsHeight) {
    Open();
    surface->SetFontName("Courier");
    surface->SetFontSize(14);
    const int height = surface->TextHeight("0");
    // If the Courier 14 height were also 46, the test could not tell the current font's height
    // from the default one.
    ASSERT_NE(height, 46);
    prn.WriteLn();
    EXPECT_EQ(prn.Y(), height);
}

TEST_F(TextChannelTest, TabStopsFollowTheCurrentFontsAverageWidth) {
    Open();
    surface->SetFontName("Courier");
    // The tab stop is eight average character widths in the current font; for Times New Roman 10
    // that is 8 x 23 = 184, which the guard rules out.
    const int stop = 8 * surface->AverageCharWidth();
    ASSERT_NE(stop, 184);
    prn.Write("0\t0");
    EXPECT_EQ(Layout(*surface), "0@0,0 0@" + std::to_string(stop) + ",0");
}

// A surface whose origin lies left of and above its printable area, as a
// PDF's on A4 does: the channel's lines run from the printable left edge.
class MovedOriginSurface : public RecordingSurface {
  public:
    using RecordingSurface::RecordingSurface;
    // The channel's lines start at this left edge and its first line at this top edge, as the
    // layout below shows.
    int PrintableLeft() const override { return 71; }
    int PrintableTop() const override { return 30; }
};

TEST(TextChannelPrintableArea, LinesStartAtThePrintableAreasLeftEdge) {
    MovedOriginSurface surface(400, 3358);
    TextChannel prn;
    prn.Assign(&surface);
    prn.Rewrite("title");
    const int stop = 8 * surface.AverageCharWidth();
    prn.Write("0\t0\r\n");
    prn.Write(std::string(20, '0'));  // 420 units: breaks at the right edge, 400
    prn.Write("\f0");
    // Trace: the tab lands at 71 + stop. The line feed moves to 30 + 48 = 78. Fifteen digits end
    // at 71 + 315 = 386, and a sixteenth would reach 407 > 400, so the page width is the right
    // edge measured from the surface origin. The form feed returns to (71,30).
    EXPECT_EQ(Layout(surface), "0@71,30 0@" + std::to_string(71 + stop) + ",30 " +
                                   std::string(15, '0') + "@71,78 " + std::string(5, '0') +
                                   "@71,126 | 0@71,30");
}

TEST_F(TextChannelTest, RightAlignedFieldIsPaddedWithLeadingBlanks) {
    struct Case {
        const char* text;
        int width;
        const char* drawn;
    };
    // The width counts characters: shorter text is padded on the left, and longer text is drawn
    // whole.
    const Case cases[] = {
        {"42", 9, "       42"},
        {"123456789", 9, "123456789"},
        {"1234567890", 9, "1234567890"},  // never cut
        {"", 3, "   "},
        {"é中", 4, "  é中"},  // characters, not bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Open();
        prn.WriteRightAligned(c.text, c.width);
        // Padding and text go out as a single drawn piece.
        ASSERT_EQ(surface->Texts().size(), 1u);
        EXPECT_EQ(surface->Texts()[0], c.drawn);
    }
}

TEST_F(TextChannelTest, ATextPastThePageEdgeBreaksBetweenCharactersNeverInside) {
    // At width 200 the forty two-byte "ж" characters must break over several lines.
    Open(200);
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "ж";
    prn.Write(text);
    std::string joined;
    ASSERT_GT(surface->Texts().size(), 1u);
    for (const std::string& piece : surface->Texts()) {
        // Decoding through QString and back changes any invalid UTF-8, so an unchanged piece is
        // whole UTF-8.
        EXPECT_EQ(QString::fromStdString(piece).toStdString(), piece) << "a whole UTF-8 text";
        // Each "ж" is two bytes, so an odd-sized piece would mean a character was split.
        EXPECT_EQ(piece.size() % 2, 0u);
        joined += piece;
    }
    EXPECT_EQ(joined, text);
}

TEST_F(TextChannelTest, WriteLnEndsTheLineWithCarriageReturnAndLineFeed) {
    Open();
    prn.Write("00");
    prn.WriteLn();
    prn.Write("0");
    // The second write lands at x 0 and y 48, just as after "\r\n" in the layout cases.
    EXPECT_EQ(Layout(*surface), "00@0,0 0@0,48");
}

TEST_F(TextChannelTest, OperationsOnAChannelThatIsNotOpenFailWithAnIOError) {
    RecordingSurface page;
    struct Case {
        const char* what;
        std::function<void(TextChannel&)> action;
        const char* message;
    };
    // 102 is raised when the channel is not bound, 103 when it is bound but not open, and 105 when
    // the surface's document was ended behind the channel's back.
    const Case cases[] = {
        {"open an unbound channel", [](TextChannel& c) { c.Rewrite("x"); }, "I/O error 102"},
        {"write to an unbound channel", [](TextChannel& c) { c.Write("x"); }, "I/O error 103"},
        {"write to a closed channel",
         [&](TextChannel& c) {
             c.Assign(&page);
             c.Write("x");
         },
         "I/O error 103"},
        {"end a line on a closed channel",
         [&](TextChannel& c) {
             c.Assign(&page);
             c.WriteLn();
         },
         "I/O error 103"},
        {"write after close",
         [&](TextChannel& c) {
             c.Assign(&page);
             c.Rewrite("x");
             c.Close();
             c.Write("x");
         },
         "I/O error 103"},
        {"close twice",
         [&](TextChannel& c) {
             c.Assign(&page);
             c.Rewrite("x");
             c.Close();
             c.Close();
         },
         "I/O error 103"},
        {"write after the document was ended elsewhere",
         [&](TextChannel& c) {
             c.Assign(&page);
             c.Rewrite("x");
             page.EndDoc();
             c.Write("x");
         },
         "I/O error 105"},
        {"open while a document is open",
         [&](TextChannel& c) {
             c.Assign(&page);
             c.Rewrite("x");
             // A second channel on the same surface cannot open while the first channel's document
             // is still in progress.
             TextChannel other;
             other.Assign(&page);
             other.Rewrite("y");
         },
         "Printing in progress"},
        {"write after a reset",
         [&](TextChannel& c) {
             c.Assign(&page);
             c.Rewrite("x");
             c.Reset();
             c.Write("x");
         },
         "I/O error 103"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The page is reset before each case, so a document left open by an earlier case cannot
        // change this case's error.
        page = RecordingSurface();
        TextChannel channel;
        EXPECT_EQ(PlatformErrorOf([&] { c.action(channel); }), c.message);
        // None of the failing calls may have drawn text on the surface.
        EXPECT_EQ(page.Count(SurfaceOp::Text), 0);
    }
}

// A surface whose drawing fails the way a print destination does.
class FailingSurface : public RecordingSurface {
  public:
    // Every draw raises I/O error 160, and the test below expects the channel to pass it on with
    // the same number.
    void TextOut(int, int, const std::string&) override { RaiseIOError(160); }
};

TEST_F(TextChannelTest, SurfaceFailuresPassThroughUnchanged) {
    FailingSurface page;
    prn.Assign(&page);
    prn.Rewrite("x");
    EXPECT_EQ(PlatformErrorOf([&] { prn.Write("0"); }), "I/O error 160");
}

TEST_F(TextChannelTest, ResetLeavesTheChannelClosedAndUnbound) {
    Open();
    prn.Write("00\r\n");
    prn.Reset();
    EXPECT_FALSE(prn.IsOpen());
    EXPECT_EQ(prn.Y(), 0);
    // After Reset the channel is unbound, so opening it fails with 102, the same as a channel that
    // was never bound.
    EXPECT_EQ(PlatformErrorOf([&] { prn.Rewrite("x"); }), "I/O error 102");
}

}  // namespace
