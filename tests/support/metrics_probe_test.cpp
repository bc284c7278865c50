#include <gtest/gtest.h>

#include "tests/support/recording_surface.h"

// The page geometry relies on these figures of the body font at 300 units per inch.
TEST(RecordingSurfaceMetrics, BodyFontMatchesThePrinter) {
    RecordingSurface surface;
    surface.SetFontName("Times New Roman");
    surface.SetFontSize(10);
    surface.SetFontStyle(0);
    EXPECT_EQ(surface.TextHeight("0"), 46);
    EXPECT_EQ(surface.TextWidth("0"), 21);
}
