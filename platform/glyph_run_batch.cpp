/*
 * Gathers glyph indexes and absolute positions for one font on one line and draws them as one
 * QGlyphRun. Start records the font id, line and raw font only while the batch is empty, so
 * callers ask Joins before Add or AddGlyph and call DrawAndClear first when it says no.
 */
#include "platform/glyph_run_batch.h"

#include <QGlyphRun>
#include <QPainter>

bool GlyphRunBatch::Joins(const FontCache::Entry& font, int y) const {
    // An empty batch accepts any font and any line.
    return Empty() || (font.id == fontId_ && y == y_);
}

void GlyphRunBatch::Start(const FontCache::Entry& font, int y) {
    if (!Empty())
        return;
    fontId_ = font.id;
    y_ = y;
    raw_ = font.raw;
}

void GlyphRunBatch::Add(const FontCache::Entry& font, int x, int y, const QString& text) {
    Start(font, y);
    const QList<quint32> glyphs = raw_.glyphIndexesForString(text);
    const QList<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs);
    // Within one text the glyphs follow their natural advances, as drawText
    // would place them; the text itself starts exactly at x.
    const qreal baseline = y + font.ascent;
    qreal pen = x;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        glyphs_.append(glyphs[i]);
        positions_.append(QPointF(pen, baseline));
        pen += advances[i].x();
    }
}

void GlyphRunBatch::AddGlyph(const FontCache::Entry& font, int x, int y, quint32 glyph) {
    Start(font, y);
    glyphs_.append(glyph);
    positions_.append(QPointF(x, y + font.ascent));
}

void GlyphRunBatch::DrawAndClear(QPainter& painter) {
    if (Empty())
        return;
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(glyphs_);
    run.setPositions(positions_);
    // The positions are already absolute, so the run is drawn from the origin.
    painter.drawGlyphRun(QPointF(0, 0), run);
    glyphs_.clear();
    positions_.clear();
}
