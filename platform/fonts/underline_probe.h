#pragma once
// Where Qt underlines a font's text, asked of Qt itself: a line of the
// thickness it chooses at the distance below the baseline it chooses. Our PDF
// draws the underline of a text just there.
#include <QFont>

struct UnderlineGeometry {
    double offset = 0;  // the line's middle, below the baseline (device units)
    double width = 0;   // its thickness
};

// `font` resolved for a 300-units-per-inch device. A font Qt draws no line
// for gives a width of 0.
UnderlineGeometry UnderlineOf(const QFont& font);
