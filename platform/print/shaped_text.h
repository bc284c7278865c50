#pragma once
// A text laid out by Qt's own shaping, as QPainter::drawText would draw it:
// the glyphs of each font it takes (letters of scripts the chosen font lacks
// come from another installed font, control characters show the font's
// missing-glyph box) placed along one baseline. A letter no installed font
// has shows as the missing-glyph box of the body font: Qt's own box for it
// belongs to no font that a PDF could embed.
#include <vector>

#include <QFont>
#include <QRawFont>
#include <QString>

#include "platform/pdf/pdf_document.h"

class QPaintDevice;

struct ShapedRun {
    QRawFont font;
    std::vector<PdfGlyph> glyphs;
};

struct ShapedText {
    std::vector<ShapedRun> runs;
    double advance = 0;  // how far the text reaches from its start
};

// `text` starting at x on the baseline y, in `font` (whose face is `body`)
// as measured on `device`.
ShapedText ShapeText(const QString& text, const QFont& font, const QRawFont& body,
                     const QPaintDevice& device, double x, double y);
// Whether no installed font has a glyph for the character `code`, so that
// Qt would draw its own box for it.
bool HasNoFont(char32_t code, const QFont& font, const QPaintDevice& device);
