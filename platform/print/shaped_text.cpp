#include "platform/print/shaped_text.h"

#include <algorithm>

#include <QGlyphRun>
#include <QTextLayout>

namespace {

// The character each glyph of a run shows, for copying the text: the first
// character of the text that the run's font draws with that glyph. The
// missing-glyph box stands for no character in particular.
char32_t CodeOf(quint32 glyph, const QRawFont& font, const QList<uint>& codes) {
    if (glyph == 0)
        return 0;
    for (const uint code : codes) {
        const QList<quint32> glyphs = font.glyphIndexesForString(
            QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1));
        if (glyphs.size() == 1 && glyphs.front() == glyph)
            return code;
    }
    return 0;
}

// The face Qt draws its own boxes with when no font has a character: it has
// no size of its own and no tables, and asking it for its name crashes.
bool IsStandIn(const QRawFont& font) {
    return !font.isValid() || !(font.pixelSize() > 0);
}

}  // namespace

bool HasNoFont(char32_t code, const QFont& font, const QPaintDevice& device) {
    QTextLayout layout(QString::fromUcs4(&code, 1), font, &device);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        if (IsStandIn(run.rawFont()))
            return true;
        const QList<quint32> glyphs = run.glyphIndexes();
        if (std::find(glyphs.begin(), glyphs.end(), 0u) != glyphs.end())
            return true;
    }
    return false;
}

ShapedText ShapeText(const QString& text, const QFont& font, const QRawFont& body,
                     const QPaintDevice& device, double x, double y) {
    QTextLayout layout(text, font, &device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    ShapedText shaped;
    if (!line.isValid())
        return shaped;
    shaped.advance = line.horizontalAdvance();
    // The layout puts its baseline at the line's ascent; drawText puts it at y.
    const double dy = y - line.ascent();
    const QList<uint> codes = text.toUcs4();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        // Qt's own boxes become the body font's.
        const bool standIn = IsStandIn(run.rawFont());
        ShapedRun shapedRun{standIn ? body : run.rawFont(), {}};
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        shapedRun.glyphs.reserve(static_cast<std::size_t>(glyphs.size()));
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const quint32 glyph = standIn ? 0 : glyphs[i];
            shapedRun.glyphs.push_back({glyph, x + positions[i].x(), dy + positions[i].y(),
                                        CodeOf(glyph, shapedRun.font, codes)});
        }
        shaped.runs.push_back(std::move(shapedRun));
    }
    return shaped;
}
