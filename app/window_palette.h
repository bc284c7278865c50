#pragma once
// The window's own colours: the light palette it was drawn for, every role
// set, so that a dark desktop theme leaves it readable and as it was.
#include <QColor>
#include <QPalette>

QPalette WindowPalette();

// The contrast ratio of two colours (1 to 21), from their relative luminance.
double ContrastRatio(const QColor& a, const QColor& b);
// The least contrast a caption has against what it stands on.
constexpr double ReadableContrast = 4.5;
// The colour as named, or the nearest darker shade of it that reads on the
// background: the named colours were chosen for a display of sixteen colours.
QColor ReadableOn(const QColor& colour, const QColor& background);
