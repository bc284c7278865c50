#pragma once
// Fonts resolved for one printer device: the font to draw with, its metrics
// and its glyphs, kept for the handful of fonts a print command uses. Each
// font measures a character below 256 once, on first use: the renderer asks
// for one character at a time, and a text-shaping pass per character is what
// made printing slow.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QRawFont>

#include "engine/printer_surface.h"
#include "platform/fonts/underline_probe.h"

class QPaintDevice;

class FontCache {
  public:
    // One character below 256 as this font prints it.
    struct Character {
        bool known = false;
        // A glyph of its own that the table may place; control characters
        // have none and are left to drawText.
        bool placeable = false;
        int width = 0;  // what the surface reports for the character alone
        quint32 glyph = 0;
        double advance = 0;  // the glyph's own advance, which its underline spans
    };

    struct Entry {
        SurfaceFont key;
        int id;  // tells entries apart without comparing their fonts
        QFont font;
        QFontMetrics metrics;
        QRawFont raw;
        int ascent;
        int height;
        std::array<Character, 256> characters{};
        // Widths of longer texts, kept by the surface.
        std::unordered_map<std::string, int> widths;
        // Where an underline of this font goes; asked for on first use.
        std::optional<UnderlineGeometry> underline;

        // `code` below 256.
        const Character& Measure(char32_t code) {
            const Character& c = characters[code & 0xFF];
            return c.known ? c : MeasureFirst(code);
        }
        const Character& MeasureFirst(char32_t code);
    };

    explicit FontCache(QPaintDevice& device) : device_(&device) {}
    // The entry stays valid until the next call. `nameSets` counts the
    // settings of the font's name: while it and the size stay the same, a
    // style finds its entry without comparing names.
    Entry& Get(const SurfaceFont& font, unsigned nameSets) {
        // Asked for every character: the font of the last call is found at once.
        if (nameSets == nameSets_ && font.size == size_ &&
            static_cast<unsigned>(font.style) < byStyle_.size()) {
            Entry* const known = byStyle_[static_cast<std::size_t>(font.style)];
            if (known != nullptr)
                return *known;
        }
        return Look(font, nameSets);
    }
    // The device's resolution may have changed.
    void Clear();

  private:
    Entry& Look(const SurfaceFont& font, unsigned nameSets);
    Entry& Find(const SurfaceFont& font);

    QPaintDevice* device_;
    std::vector<std::unique_ptr<Entry>> entries_;
    int nextId_ = 0;
    // The entries of the current name and size, by style.
    std::array<Entry*, 8> byStyle_{};
    unsigned nameSets_ = 0;
    int size_ = 0;
};
