/*
 * Checks the page frame printed by `PrintPageHeader` and the page eject done by `StartNewPage`.
 * The header is tested for centring, upper-casing, shortening of long paths and the running page
 * counter. The footer is tested for its time of printing and its right alignment. Canvas mode must
 * draw the frame rectangle, while text mode writes two blank channel lines instead. `SetUpFile`
 * fills the global job fields the header reads, and each case uses a fresh fixture because that
 * state is global and `RunningPage` changes with every header.
 */
#include "engine/page_frame.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QLabel>

#include "engine/file_loading.h"
#include "engine/print_job.h"
#include "platform/base/file_names.h"
#include "tests/support/print_fixture.h"

namespace {

// The header and the footer share this font; the body font is restored after the frame.
const SurfaceFont HeaderFont{"Times New Roman", 8, StyleItalic};
const SurfaceFont BodyFont{"Times New Roman", 10, 0};

// The header reads these job fields; `RunningPage` is the one that `PrintPageHeader` changes.
void SetUpFile(const std::string& title) {
    PrintJob.HeaderTitle = title;
    PrintJob.FileDate = "03.04.1995 10:11:12";
    PrintJob.PageNo = 3;
    PrintJob.TotalPages = 7;
    PrintJob.RunningPage = 12;
}

// Reports a chosen width for the page header, the real one for everything else.
class HeaderWidthSurface : public RecordingSurface {
  public:
    // Only text starting with "[UNIT PAGE" (the header) gets the chosen width. Measuring any other
    // text is left to the recording surface.
    explicit HeaderWidthSurface(int headerWidth) : headerWidth_(headerWidth) {}
    int TextWidth(const std::string& text) override {
        if (text.rfind("[UNIT PAGE", 0) == 0)
            return headerWidth_;
        return RecordingSurface::TextWidth(text);
    }

  private:
    int headerWidth_;
};

TEST(PageHeader, CentresTheHeaderOverTheBandTruncatingTowardZero) {
    const struct {
        int width;
        int x;
    } cases[] = {{0, 1350}, {2100, 300}, {2101, 300}, {2102, 299},
                 {2701, 0}, {2702, -1},  {2704, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        PrintFixture f;
        auto surface = std::make_unique<HeaderWidthSurface>(c.width);
        HeaderWidthSurface& recorded = *surface;
        // The form takes ownership of the surface; `recorded` keeps access to its operations.
        f.form.Printer = std::move(surface);
        SetUpFile("unit1.pas");
        PrintPageHeader(f.form);
        ASSERT_FALSE(recorded.ops.empty());
        EXPECT_EQ(recorded.ops[0].text.substr(0, 10), "[UNIT PAGE");
        EXPECT_EQ(recorded.ops[0].x, c.x);
    }
}

TEST(PageHeader, HeaderIsUpperCasedAndShowsTheRunningPageBeforeItsIncrement) {
    PrintFixture f;
    // Backslash folders in three scripts check the upper-casing of non-ASCII UTF-8 letters.
    SetUpFile("c:\\proj\\café\\Магазин\\αβγ.pas");
    PrintPageHeader(f.form);
    ASSERT_GE(f.surface.ops.size(), 2u);
    const SurfaceOp& header = f.surface.ops[0];
    // Names are UTF-8: the letters of every script are upper-cased.
    EXPECT_EQ(header.text,
              "[UNIT PAGE 3 OF 7] [C:\\PROJ\\CAFÉ\\МАГАЗИН\\ΑΒΓ.PAS - 03.04.1995 10:11:12] "
              "[RUNNING PAGE #12]");
    // The header text is also kept on the job.
    EXPECT_EQ(PrintJob.HeaderLine, header.text);
    EXPECT_EQ(header.y, 25);
    EXPECT_EQ(header.font, HeaderFont);
    // The header shows running page 12, then the counter moves to 13.
    EXPECT_EQ(PrintJob.RunningPage, 13);
    // The label shows the file's own page number.
    EXPECT_EQ(f.form.Label7->text(), "3");

    PrintPageHeader(f.form);
    // The next header shows the incremented counter and increments it again.
    EXPECT_NE(PrintJob.HeaderLine.find("[RUNNING PAGE #13]"), std::string::npos);
    EXPECT_EQ(PrintJob.RunningPage, 14);
}

// A header wider than the frame shortens its title in the middle of the
// folders, the file's name kept whole; a name too long by itself is
// shortened too, so that the counters always stay on the page.
TEST(PageHeader, AHeaderWiderThanTheFrameShortensTheFolders) {
    const std::string deep =
        "/home/someone/projects/" + std::string(60, 'f') + "/" + std::string(60, 'g') + "/src";
    struct Case {
        const char* what;
        std::string title;
        // This piece must appear unbroken in the header; it shows that the file name survived
        // shortening.
        std::string kept;  // upper case, found whole in the header
        bool shortened;
    };
    const Case cases[] = {
        {"a header that fits", "/short/path/unit1.pas", "[/SHORT/PATH/UNIT1.PAS - ", false},
        {"a deep folder", deep + "/TextEncodingConverter.pas", "/TEXTENCODINGCONVERTER.PAS - ",
         true},
        {"an old-style name", std::string(90, 'd') + "\\" + std::string(90, 'e') + "\\Unit1.pas",
         "\\UNIT1.PAS - ", true},
        {"a name too long by itself", std::string(300, 'a'), "[UNIT PAGE 3 OF 7] [AAAA", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintFixture f;
        SetUpFile(c.title);
        PrintPageHeader(f.form);
        const std::string& header = PrintJob.HeaderLine;
        EXPECT_EQ(f.surface.ops[0].text, header);
        EXPECT_NE(header.find(c.kept), std::string::npos) << header;
        // An ellipsis in the header marks that the title was shortened.
        EXPECT_EQ(header.find("\u2026") != std::string::npos, c.shortened) << header;
        // The running page counter must be kept whole at the end: "[RUNNING PAGE #12]" is 18
        // characters.
        EXPECT_EQ(header.substr(header.size() - 18), "[RUNNING PAGE #12]");
        // The header font is set so that the width is measured as it was printed.
        f.surface.SetFontName("Times New Roman");
        f.surface.SetFontSize(8);
        f.surface.SetFontStyle(StyleItalic);
        const int width = f.surface.TextWidth(header);
        EXPECT_LE(width, 2100);
        EXPECT_GE(f.surface.ops[0].x, 300);
        // As much of the title as fits: two more characters would not.
        if (c.shortened) {
            // A shortened header must use nearly the whole band: it lies within two 'W' widths of
            // 2100.
            EXPECT_GT(width, 2100 - 2 * f.surface.TextWidth("W"));
        }
    }
}

TEST(PageHeader, FooterEndsAt2380WithTheTimeOfPrinting) {
    PrintFixture f;
    SetUpFile("unit1.pas");
    // The time is taken on both sides of the call, because the printed time can fall on either
    // side of a change in the text.
    const std::string before = DateTimeText(QDateTime::currentDateTime());
    PrintPageHeader(f.form);
    const std::string after = DateTimeText(QDateTime::currentDateTime());
    ASSERT_GE(f.surface.ops.size(), 2u);
    const SurfaceOp& footer = f.surface.ops[1];
    EXPECT_TRUE(footer.text == "[QOR 16bit Version 2.0] [" + before + "]" ||
                footer.text == "[QOR 16bit Version 2.0] [" + after + "]")
        << footer.text;
    EXPECT_EQ(PrintJob.FooterLine, footer.text);
    EXPECT_EQ(footer.y, 3080);
    EXPECT_EQ(footer.font, HeaderFont);
    RecordingSurface measure;
    measure.SetFontStyle(StyleItalic);
    measure.SetFontSize(8);
    // The footer is right-aligned to end at x 2380.
    EXPECT_EQ(footer.x + measure.TextWidth(footer.text), 2380);
}

TEST(PageHeader, CanvasModeDrawsTheFrameAndLeavesTheBodyFont) {
    PrintFixture f;
    SetUpFile("unit1.pas");
    // A bold Courier font that the frame must replace with the body font.
    f.surface.SetFontStyle(StyleBold);
    f.surface.SetFontName("Courier");
    PrintPageHeader(f.form);
    // Three operations: header, footer and the frame rectangle.
    ASSERT_EQ(f.surface.ops.size(), 3u);
    const SurfaceOp& frame = f.surface.ops[2];
    EXPECT_EQ(frame.kind, SurfaceOp::Rect);
    EXPECT_EQ(frame.x, 300);
    EXPECT_EQ(frame.y, 75);
    EXPECT_EQ(frame.x2, 2400);
    EXPECT_EQ(frame.y2, 3075);
    EXPECT_EQ(f.surface.Font(), BodyFont);
    // The body starts at y 98: 46 plus 52.
    EXPECT_EQ(PrintJob.CurY, 46 + 52);
    // 57 lines fit on a page.
    EXPECT_EQ(PrintJob.PageLines, 57);
}

TEST(PageHeader, TextModeWritesTwoBlankChannelLinesInsteadOfTheFrame) {
    PrintFixture f;
    f.SetCanvasMode(false);
    SetUpFile("unit1.pas");
    // The channel is opened before the header, as text mode writes to it.
    OpenPrinterChannel(f.form);
    PrintPageHeader(f.form);
    EXPECT_EQ(f.surface.Count(SurfaceOp::Rect), 0);
    // Header and footer are placed on the surface as in canvas mode.
    ASSERT_EQ(f.surface.Texts().size(), 2u);
    EXPECT_EQ(f.surface.ops[1].y, 25);
    EXPECT_EQ(f.surface.ops[2].y, 3080);
    EXPECT_EQ(PrintJob.Prn.X(), 0);
    // Two blank channel lines of 46 each.
    EXPECT_EQ(PrintJob.Prn.Y(), 2 * 46);
    EXPECT_EQ(f.surface.Font(), BodyFont);
    EXPECT_EQ(PrintJob.CurY, 98);
    ClosePrinterChannel(f.form);
}

TEST(StartNewPage, EjectsOnTheSurfaceOrWithAFormFeed) {
    for (const bool canvas : {true, false}) {
        SCOPED_TRACE(canvas ? "canvas" : "text");
        PrintFixture f;
        f.SetCanvasMode(canvas);
        PrintJob.HeaderTitle = "unit1.pas";
        OpenPrinterChannel(f.form);
        // Something is written first, so that the channel position has moved when the page starts.
        PrintJob.Prn.Write("x");
        PrintJob.Prn.WriteLn();
        StartNewPage(f.form);
        EXPECT_EQ(f.surface.Count(SurfaceOp::NewPage), 1);
        if (!canvas) {
            EXPECT_EQ(PrintJob.Prn.X(), 0);
            // In text mode a new page puts the channel back at 0, 0.
            EXPECT_EQ(PrintJob.Prn.Y(), 0);
        }
        ClosePrinterChannel(f.form);
    }
}

}  // namespace
