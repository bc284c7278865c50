#pragma once
// Fonts resolved for one printer device: the font to draw with, its metrics
// and its glyphs, kept for the handful of fonts a print command uses.
#include <memory>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QRawFont>

#include "engine/printer_surface.h"

class QPaintDevice;

class FontCache {
  public:
    struct Entry {
        SurfaceFont key;
        QFont font;
        QFontMetrics metrics;
        QRawFont raw;
    };

    explicit FontCache(QPaintDevice& device) : device_(&device) {}
    // The entry stays valid until the next call.
    const Entry& Get(const SurfaceFont& font);
    // The device's resolution may have changed.
    void Clear() { entries_.clear(); }

  private:
    QPaintDevice* device_;
    std::vector<std::unique_ptr<Entry>> entries_;
};
