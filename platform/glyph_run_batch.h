#pragma once
// Texts of one font on one line gathered into a single glyph run, each text
// placed exactly where it was given: one drawing call instead of one per
// character, the same page. Underlines are left to drawText: a run would
// underline the glyphs' natural advances, not the places they were given.
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include "platform/font_cache.h"

class QPainter;

class GlyphRunBatch {
  public:
    bool Empty() const { return glyphs_.isEmpty(); }
    // Whether a text on line y in this font may join what is gathered.
    bool Joins(const FontCache::Entry& font, int y) const;
    // (x, y) is the top left of the text, as for the surface's text out.
    void Add(const FontCache::Entry& font, int x, int y, const QString& text);
    // One character's glyph, its top left at (x, y).
    void AddGlyph(const FontCache::Entry& font, int x, int y, quint32 glyph);
    void DrawAndClear(QPainter& painter);

  private:
    void Start(const FontCache::Entry& font, int y);

    int fontId_ = -1;
    int y_ = 0;
    QRawFont raw_;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};
