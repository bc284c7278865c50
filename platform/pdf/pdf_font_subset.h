#pragma once
// One face of a PDF document: the glyphs shown in it, their widths and
// characters, and at the end the objects that embed the subset of those
// glyphs as a CID-keyed TrueType font. A glyph's code is its number in the
// face, which the subset keeps.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <QByteArray>
#include <QRawFont>

#include "platform/fonts/harfbuzz_face.h"

class PdfOutput;

class PdfFontSubset {
  public:
    explicit PdfFontSubset(const QRawFont& raw);

    // Faces whose outlines cannot be embedded (no TrueType outlines, or
    // tables that do not hold together) are drawn as filled outlines.
    bool Embeddable();
    // The glyph's code, taking it into the subset when it is new; the first
    // character other than 0 given for a glyph is the one it copies as. The
    // missing-character glyph (0, or one the face lacks) given with a
    // character gets a code of its own for that character, past the face's
    // glyphs, so that it copies as it.
    std::uint16_t Code(quint32 glyph, char32_t character);
    // Advance of the glyph with code `code`, in thousandths of the size.
    int Width(std::uint16_t code) const { return widths_[code]; }
    const QRawFont& Raw() const { return raw_; }
    // Every glyph of the face has the same advance.
    bool FixedPitch() const { return fixedPitch_; }
    // Whether any glyph has been shown as text (if only the missing-character glyph).
    bool Shown() const { return shown_; }
    // A number that differs between fonts and between subsets of one font.
    std::uint64_t Fingerprint() const;

    // The Type 0 font as object `number`, its parts after it, named with
    // the six-letter subset tag `tag`.
    void Write(PdfOutput& out, int number, const std::string& tag) const;

  private:
    int AdvanceOf(quint32 glyph) const;

    QRawFont raw_;
    HarfBuzzFace face_;
    HarfBuzzFont font_;
    QByteArray name_;
    int unitsPerEm_ = 1000;
    int embeddable_ = -1;  // unknown until first asked
    bool shown_ = false;
    bool fixedPitch_ = false;
    std::vector<quint32> glyphs_;       // the glyphs shown, in the order first shown
    std::vector<int> widths_;           // by code, -1 for a glyph not shown
    std::vector<char32_t> characters_;  // by code
    std::size_t faceGlyphs_ = 1;        // codes below this are the face's glyphs
    // The code of each character shown as the missing-character glyph.
    std::unordered_map<char32_t, std::uint16_t> missing_;
};

// Six upper-case letters for the fonts of one file, each different, the
// same for the same fonts and glyphs.
std::string SubsetTag(std::uint64_t fingerprint, const std::vector<std::string>& taken);
