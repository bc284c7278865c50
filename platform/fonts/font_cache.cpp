#include "platform/fonts/font_cache.h"

#include "platform/fonts/printer_fonts.h"

namespace {
// More fonts than a print command ever uses; past it the cache starts afresh.
constexpr std::size_t MaxEntries = 32;
}  // namespace

const FontCache::Character& FontCache::Entry::MeasureFirst(char32_t code) {
    Character& c = characters[code & 0xFF];
    // Measured as the surface measures a text of this one character (a tab
    // is a space there).
    const QString text(QChar(code == '\t' ? char32_t(' ') : code));
    c.width = metrics.horizontalAdvance(text);
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    const char32_t u = text.front().unicode();
    c.placeable =
        glyphs.size() == 1 && u >= 0x20 && u != 0x7F && (u < 0x80 || raw.supportsCharacter(u));
    if (c.placeable) {
        c.glyph = glyphs.front();
        c.advance = raw.advancesForGlyphIndexes(glyphs).front().x();
    }
    c.known = true;
    return c;
}

FontCache::Entry& FontCache::Look(const SurfaceFont& font, unsigned nameSets) {
    if (nameSets != nameSets_ || font.size != size_) {
        byStyle_.fill(nullptr);
        nameSets_ = nameSets;
        size_ = font.size;
    }
    if (font.style < 0 || font.style >= static_cast<int>(byStyle_.size()))
        return Find(font);
    Entry*& slot = byStyle_[static_cast<std::size_t>(font.style)];
    if (slot == nullptr)
        slot = &Find(font);  // after Find, which may have emptied every slot
    return *slot;
}

void FontCache::Clear() {
    entries_.clear();
    byStyle_.fill(nullptr);
}

FontCache::Entry& FontCache::Find(const SurfaceFont& font) {
    for (const auto& entry : entries_)
        if (entry->key == font)
            return *entry;
    if (entries_.size() >= MaxEntries)
        Clear();
    // Resolved for the device, so that sizes in points become device units.
    const QFont resolved(PrinterFont(font), device_);
    const QFontMetrics metrics(resolved, device_);
    entries_.push_back(std::make_unique<Entry>(Entry{font,
                                                     nextId_++,
                                                     resolved,
                                                     metrics,
                                                     QRawFont::fromFont(resolved),
                                                     metrics.ascent(),
                                                     metrics.height(),
                                                     {},
                                                     {},
                                                     {}}));
    return *entries_.back();
}
