#include "platform/glyph_run_batch.h"

#include <QGlyphRun>
#include <QPainter>

bool GlyphRunBatch::Joins(const FontCache::Entry& font, int y) const {
    return Empty() || (font.id == fontId_ && y == y_);
}

void GlyphRunBatch::Add(FontCache::Entry& font, int x, int y, const std::string& text) {
    if (Empty()) {
        fontId_ = font.id;
        y_ = y;
        raw_ = font.raw;
    }
    // Within one text the glyphs follow their natural advances, as drawText
    // would place them; the text itself starts exactly at x.
    const qreal baseline = y + font.ascent;
    qreal pen = x;
    for (const char byte : text) {
        const FontCache::Character& c = font.Measure(static_cast<unsigned char>(byte));
        glyphs_.append(c.glyph);
        positions_.append(QPointF(pen, baseline));
        pen += c.advance;
    }
}

void GlyphRunBatch::DrawAndClear(QPainter& painter) {
    if (Empty())
        return;
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(glyphs_);
    run.setPositions(positions_);
    painter.drawGlyphRun(QPointF(0, 0), run);
    glyphs_.clear();
    positions_.clear();
}
