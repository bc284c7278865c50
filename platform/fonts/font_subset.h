#pragma once
// A TrueType face cut down to the glyphs a document shows, for embedding in a
// PDF: the outlines and advances of those glyphs and the tables a PDF reader
// draws them from (head, hhea, maxp, loca, glyf, hmtx), so that a page of
// source code carries a few kilobytes of font rather than the whole face.
// Hinting is left out: it fits outlines to a screen's pixels and is no part
// of how a glyph looks on paper.
#include <optional>
#include <vector>

#include <hb.h>
#include <QByteArray>

class QRawFont;

// The subset holding `glyphs` and the glyphs their composites are built of,
// glyph 0 (shown for missing characters) always. Glyphs keep their numbers:
// the others stay in their places, empty, so a document's map to the face's
// glyphs holds for the subset as well. Nothing when the face has no TrueType
// outlines (as fonts with PostScript outlines have none) or lacks one of the
// tables; nor for a variable face, whose stored outlines are those of its
// default instance, not necessarily the one shown; nor for a list naming a
// glyph the face does not have, which is the caller's fault: a subset that
// quietly drew something else would hide it.
std::optional<QByteArray> SubsetFont(hb_face_t* face, const std::vector<quint32>& glyphs);
std::optional<QByteArray> SubsetFont(const QRawFont& font, const std::vector<quint32>& glyphs);
