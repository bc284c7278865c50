#include "platform/font_cache.h"

#include "platform/printer_fonts.h"
#include "platform/windows1252.h"

namespace {
// More fonts than a print command ever uses; past it the cache starts afresh.
constexpr std::size_t MaxEntries = 32;
// Widths of longer texts kept per font; headers differ from page to page, so
// past this the font starts afresh.
constexpr std::size_t MaxWidths = 4096;
}  // namespace

const FontCache::Character& FontCache::Entry::Measure(unsigned char byte) {
    Character& c = characters[byte];
    if (c.known)
        return c;
    // Decoded and measured exactly as a text of this one byte is.
    const QString text = DecodeWindows1252(std::string(1, static_cast<char>(byte)));
    c.width = metrics.horizontalAdvance(text);
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    const char16_t u = text.isEmpty() ? 0 : text.front().unicode();
    c.placeable = glyphs.size() == 1 && u >= 0x20 && u != 0x7F;
    if (c.placeable) {
        c.glyph = glyphs.front();
        c.advance = raw.advancesForGlyphIndexes(glyphs).front().x();
    }
    c.known = true;
    return c;
}

int FontCache::Entry::Width(const std::string& text) {
    if (text.size() == 1)
        return Measure(static_cast<unsigned char>(text.front())).width;
    const auto known = widths.find(text);
    if (known != widths.end())
        return known->second;
    if (widths.size() >= MaxWidths)
        widths.clear();
    const int width = metrics.horizontalAdvance(DecodeWindows1252(text));
    widths.emplace(text, width);
    return width;
}

FontCache::Entry& FontCache::Get(const SurfaceFont& font, unsigned nameSets) {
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
                                                     {}}));
    return *entries_.back();
}
