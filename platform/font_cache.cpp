#include "platform/font_cache.h"

#include "platform/printer_fonts.h"

namespace {
// More fonts than a print command ever uses; past it the cache starts afresh.
constexpr std::size_t MaxEntries = 32;
}  // namespace

const FontCache::Entry& FontCache::Get(const SurfaceFont& font) {
    for (const auto& entry : entries_)
        if (entry->key == font)
            return *entry;
    if (entries_.size() >= MaxEntries)
        entries_.clear();
    // Resolved for the device, so that sizes in points become device units.
    const QFont resolved(PrinterFont(font), device_);
    entries_.push_back(std::make_unique<Entry>(
        Entry{font, resolved, QFontMetrics(resolved, device_), QRawFont::fromFont(resolved)}));
    return *entries_.back();
}
