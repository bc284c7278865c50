/*
 * Checks the paper helpers. PaperNamed turns a paper's name into a QPageSize. PrintableArea and
 * PdfPage give a PageGeometry (origin, area, printable corner) in units of 1/300 inch, Letter
 * being 2550 by 3300.
 */
#include "platform/print/paper_size.h"

#include <gtest/gtest.h>

namespace {

TEST(PaperSize, NamesOfTheSystemsPaperSettings) {
    // Case is ignored, and surrounding spaces and line ends are trimmed; unknown and empty names
    // give an invalid size.
    EXPECT_EQ(PaperNamed("letter").id(), QPageSize::Letter);
    EXPECT_EQ(PaperNamed("A4\n").id(), QPageSize::A4);
    EXPECT_EQ(PaperNamed(" Legal ").id(), QPageSize::Legal);
    EXPECT_FALSE(PaperNamed("napkin").isValid());
    EXPECT_FALSE(PaperNamed("").isValid());
}

// The layout reaches x = 2400 and, with its footer, y = 3120; the origin
// keeps to the printable area's corner unless that would push the layout
// past the printable edge.
TEST(PaperSize, ThePrintableAreaAndItsOrigin) {
    struct Case {
        const char* what;
        QPageSize::PageSizeId paper;
        QMargins margins;
        QPoint origin;
        QSize area;
        QPoint printable;  // the printable corner from the origin
    };
    // Worked example, A4 at a quarter inch: 2479 - 75 - 75 = 2329 printable, short of the 2400 the
    // layout needs. The origin therefore moves to 2479 - 75 - 2400 = 4, and the printable corner
    // lies 71 from it. Letter with half-inch top and bottom gives y = 3300 - 150 - 3120 = 30, with
    // the corner at 120.
    const Case cases[] = {
        {"Letter, no margin", QPageSize::Letter, {}, {0, 0}, {2550, 3300}, {0, 0}},
        {"A4, no margin", QPageSize::A4, {}, {0, 0}, {2479, 3508}, {0, 0}},
        {"Letter, quarter inch",
         QPageSize::Letter,
         {75, 75, 75, 75},
         {75, 75},
         {2400, 3150},
         {0, 0}},
        {"A4, quarter inch: 2329 wide, the origin moves left",
         QPageSize::A4,
         {75, 75, 75, 75},
         {4, 75},
         {2400, 3358},
         {71, 0}},
        {"Letter, half inch top and bottom",
         QPageSize::Letter,
         {75, 150, 75, 150},
         {75, 30},
         {2400, 3120},
         {0, 120}},
        {"Letter, uneven sides",
         QPageSize::Letter,
         {50, 20, 100, 20},
         {50, 20},
         {2400, 3260},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PageGeometry page = PrintableArea(QPageSize(c.paper), c.margins);
        EXPECT_EQ(page.origin, c.origin);
        EXPECT_EQ(page.area, c.area);
        EXPECT_EQ(page.printable, c.printable);
        EXPECT_EQ(page.paper.id(), c.paper);
    }
    // A PDF's page is the quarter-inch case.
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
        const PageGeometry pdf = PdfPage(QPageSize(paper));
        const PageGeometry quarter = PrintableArea(QPageSize(paper), {75, 75, 75, 75});
        EXPECT_EQ(pdf.origin, quarter.origin);
        EXPECT_EQ(pdf.area, quarter.area);
        EXPECT_EQ(pdf.printable, quarter.printable);
    }
}

}  // namespace
