#pragma once
// Texts of one font on one line gathered into a single glyph run, each text
// placed exactly where it was given: one drawing call instead of one per
// character, the same page. Underlines are left to drawText: a run would
// underline the glyphs' natural advances, not the places they were given.
#include <string>

#include <QList>
#include <QPointF>
#include <QRawFont>

#include "platform/font_cache.h"

class QPainter;

class GlyphRunBatch {
  public:
    bool Empty() const { return glyphs_.isEmpty(); }
    // Whether a text on line y in this font may join what is gathered.
    bool Joins(const FontCache::Entry& font, int y) const;
    // (x, y) is the top left of the text, as for the surface's text out;
    // every byte of it has a placeable glyph in this font.
    void Add(FontCache::Entry& font, int x, int y, const std::string& text);
    void DrawAndClear(QPainter& painter);

  private:
    int fontId_ = -1;
    int y_ = 0;
    QRawFont raw_;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};
