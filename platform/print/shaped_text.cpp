#include "platform/print/shaped_text.h"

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

}  // namespace

ShapedText ShapeText(const QString& text, const QFont& font, const QPaintDevice& device, double x,
                     double y) {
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
        ShapedRun shapedRun{run.rawFont(), {}};
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        shapedRun.glyphs.reserve(static_cast<std::size_t>(glyphs.size()));
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            shapedRun.glyphs.push_back({glyphs[i], x + positions[i].x(), dy + positions[i].y(),
                                        CodeOf(glyphs[i], shapedRun.font, codes)});
        shaped.runs.push_back(std::move(shapedRun));
    }
    return shaped;
}
