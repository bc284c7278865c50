#pragma once
// A TrueType font cut down to the glyphs a document shows, for embedding in a
// PDF: the outlines and advances of those glyphs and nothing else,
// so that a page of source code carries a few kilobytes of font rather than
// the whole face.
#include <functional>
#include <optional>
#include <vector>

#include <QByteArray>

class QRawFont;

// A font's tables by their four-letter tag ("glyf", "head", ...); an empty
// array when the font has no such table.
using FontTables = std::function<QByteArray(const char* tag)>;

struct TrueTypeSubset {
    // A complete TrueType file: head, hhea, maxp, loca, glyf and hmtx. The
    // outlines come without their hinting (no cvt, fpgm or prep, no glyph
    // instructions): on paper and in a PDF viewer they are drawn as designed.
    QByteArray font;
    // The original glyph number of each glyph of the subset, by its new
    // number: the glyphs asked for, in their order, then the glyphs that
    // composite glyphs among them are built of.
    std::vector<quint32> glyphs;
};

// The subset whose glyph i is `glyphs[i]` of the original font (the caller
// puts glyph 0, the one shown for missing characters, first). Composite
// glyphs keep working: the glyphs they refer to come along at the end, and
// their references are renumbered. Nothing when the font has no TrueType
// outlines (no "glyf" table, as in fonts with PostScript outlines) or when
// its tables do not hold together; the caller then draws the outlines itself.
// Nothing either for a variable font (one with an "fvar" table), whose stored
// outlines are those of its default instance, not necessarily the one shown;
// nor for a list that is empty, names a glyph twice or names one the font
// does not have: such a list is the caller's fault, and a subset that quietly
// drew something else would hide it.
std::optional<TrueTypeSubset> SubsetTrueType(const FontTables& tables,
                                             const std::vector<quint32>& glyphs);
std::optional<TrueTypeSubset> SubsetTrueType(const QRawFont& font,
                                             const std::vector<quint32>& glyphs);
