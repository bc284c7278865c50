#include "platform/pdf/pdf_font_subset.h"

#include <algorithm>
#include <cmath>

#include <hb-ot.h>

#include "platform/fonts/font_subset.h"
#include "platform/pdf/pdf_output.h"
#include "platform/pdf/pdf_syntax.h"

namespace {

// A signed big-endian field of `bytes` bytes at `at` in one of the face's
// tables; 0 where the table ends first.
std::int32_t Field(hb_face_t* face, hb_tag_t tag, unsigned at, unsigned bytes) {
    const HarfBuzzBlob table(hb_face_reference_table(face, tag));
    unsigned length = 0;
    const char* const data = hb_blob_get_data(table.get(), &length);
    if (at + bytes > length)
        return 0;
    std::uint32_t value = 0;
    for (unsigned i = 0; i < bytes; ++i)
        value = value << 8 | static_cast<unsigned char>(data[at + i]);
    return bytes == 2 ? static_cast<std::int16_t>(value) : static_cast<std::int32_t>(value);
}

bool PostScriptCharacter(char c) {
    return c > 0x20 && c < 0x7F && std::string_view("()<>[]{}/%").find(c) == std::string_view::npos;
}

// The face's PostScript name (name 6), as far as it is made of characters
// a PDF name may hold; empty when there is none.
QByteArray PostScriptName(hb_face_t* face) {
    char name[128];
    unsigned size = sizeof name;
    hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, name);
    QByteArray kept;
    for (unsigned i = 0; i < size; ++i)
        if (PostScriptCharacter(name[i]))
            kept += name[i];
    return kept;
}

QByteArray FamilyWithoutSpaces(const QRawFont& raw) {
    QByteArray name;
    for (const char c : raw.familyName().toLatin1())
        if (PostScriptCharacter(c))
            name += c;
    return name.isEmpty() ? QByteArray("Font") : name;
}

// The widths of the codes shown (-1 for a code not shown) by blocks of
// consecutive codes: runs of one width (all of a fixed-pitch font) as
// "first last width", the rest as "first [width width ...]".
void AppendWidths(std::string& out, const std::vector<int>& widths) {
    constexpr std::size_t kShortestRun = 6;  // shorter ones are no shorter as a range
    const std::size_t count = widths.size();
    std::size_t code = 0;
    while (code < count) {
        if (widths[code] < 0) {
            ++code;
            continue;
        }
        std::size_t run = code + 1;
        while (run < count && widths[run] == widths[code])
            ++run;
        if (!out.ends_with('['))
            out += ' ';
        AppendInteger(out, static_cast<std::int64_t>(code));
        if (run - code >= kShortestRun) {
            out += ' ';
            AppendInteger(out, static_cast<std::int64_t>(run - 1));
            out += ' ';
            AppendInteger(out, widths[code]);
            code = run;
            continue;
        }
        // A list up to where a long run starts or a code is not shown.
        out += " [";
        std::size_t end = code;
        while (end < count && widths[end] >= 0) {
            std::size_t same = end + 1;
            while (same < count && widths[same] == widths[end])
                ++same;
            if (same - end >= kShortestRun)
                break;
            end = same;
        }
        for (std::size_t i = code; i < end; ++i) {
            if (i > code)
                out += ' ';
            AppendInteger(out, widths[i]);
        }
        out += ']';
        code = end;
    }
}

// The map from codes to the characters they show, for copying text.
std::string ToUnicodeCMap(const std::vector<char32_t>& characters) {
    std::string out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::uint16_t> mapped;
    for (std::size_t code = 0; code < characters.size(); ++code)
        if (characters[code] != 0)
            mapped.push_back(static_cast<std::uint16_t>(code));
    // A block holds at most a hundred entries.
    for (std::size_t first = 0; first < mapped.size(); first += 100) {
        const std::size_t last = std::min(mapped.size(), first + 100);
        AppendInteger(out, static_cast<std::int64_t>(last - first));
        out += " beginbfchar\n";
        for (std::size_t i = first; i < last; ++i) {
            const char32_t c = characters[mapped[i]];
            out += '<';
            AppendHex16(out, mapped[i]);
            out += "> <";
            if (c > 0xFFFF) {
                AppendHex16(out, 0xD800 + ((c - 0x10000) >> 10));
                AppendHex16(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                AppendHex16(out, c);
            }
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

}  // namespace

PdfFontSubset::PdfFontSubset(const QRawFont& raw)
    : raw_(raw), face_(FaceOf(raw)), font_(hb_font_create(face_.get())) {
    // Advances in the face's own units.
    unitsPerEm_ = static_cast<int>(hb_face_get_upem(face_.get()));
    hb_font_set_scale(font_.get(), unitsPerEm_, unitsPerEm_);
    name_ = PostScriptName(face_.get());
    if (name_.isEmpty())
        name_ = FamilyWithoutSpaces(raw);
    const std::size_t glyphs = std::max(1u, hb_face_get_glyph_count(face_.get()));
    faceGlyphs_ = glyphs;
    widths_.assign(glyphs, -1);
    characters_.assign(glyphs, 0);
    // The post table says whether every glyph is as wide as every other.
    fixedPitch_ = Field(face_.get(), HB_TAG('p', 'o', 's', 't'), 12, 4) != 0;
    // Every subset starts with the missing-character glyph.
    glyphs_.push_back(0);
    widths_[0] = AdvanceOf(0);
}

bool PdfFontSubset::Embeddable() {
    if (embeddable_ < 0)
        embeddable_ = SubsetFont(face_.get(), {0}).has_value();
    return embeddable_ == 1;
}

int PdfFontSubset::AdvanceOf(quint32 glyph) const {
    return static_cast<int>(
        std::lround(hb_font_get_glyph_h_advance(font_.get(), glyph) * 1000.0 / unitsPerEm_));
}

std::uint16_t PdfFontSubset::Code(quint32 glyph, char32_t character) {
    shown_ = true;
    // Codes are 16 bits; a document that shows more missing characters of
    // one face than that shows the rest as the plain missing-character glyph.
    constexpr std::size_t MaxCodes = 0xFFFF;
    // A glyph the face does not have shows as its missing-character glyph.
    // It copies as the character it stands for: each such character gets a
    // code of its own past the face's glyphs, which the glyph map sends to 0.
    if (glyph >= faceGlyphs_ || glyph == 0) {
        if (character == 0)
            return 0;
        const auto known = missing_.find(character);
        if (known != missing_.end())
            return known->second;
        if (widths_.size() >= MaxCodes)
            return 0;
        const auto code = static_cast<std::uint16_t>(widths_.size());
        widths_.push_back(AdvanceOf(0));
        characters_.push_back(character);
        missing_.emplace(character, code);
        return code;
    }
    int& width = widths_[glyph];
    if (width < 0) {
        width = AdvanceOf(glyph);
        glyphs_.push_back(glyph);
        characters_[glyph] = character;
    } else if (characters_[glyph] == 0) {
        characters_[glyph] = character;
    }
    return static_cast<std::uint16_t>(glyph);
}

std::uint64_t PdfFontSubset::Fingerprint() const {
    // FNV-1a over the name and the glyphs shown.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](std::uint64_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (const char c : name_)
        mix(static_cast<unsigned char>(c));
    for (const quint32 glyph : glyphs_)
        for (int shift = 0; shift < 32; shift += 8)
            mix(glyph >> shift & 0xFF);
    return hash;
}

void PdfFontSubset::Write(PdfOutput& out, int number, const std::string& tag) const {
    const int descendant = out.Reserve();
    const int descriptor = out.Reserve();
    const int toUnicode = out.Reserve();
    // Codes of missing characters draw glyph 0: a map then says which glyph
    // each code draws (the face's own glyph below its glyph count).
    const int glyphMap = missing_.empty() ? 0 : out.Reserve();
    const std::string baseFont = PdfName(QByteArray::fromStdString(tag + '+') + name_);

    std::string text = "<< /Type /Font /Subtype /Type0 /BaseFont " + baseFont +
                       " /Encoding /Identity-H /DescendantFonts [";
    AppendReference(text, descendant);
    text += "] /ToUnicode ";
    AppendReference(text, toUnicode);
    text += " >>";
    out.WriteObject(number, text);

    text = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + baseFont +
           " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
           " /FontDescriptor ";
    AppendReference(text, descriptor);
    if (glyphMap == 0) {
        text += " /CIDToGIDMap /Identity";
    } else {
        text += " /CIDToGIDMap ";
        AppendReference(text, glyphMap);
    }
    text += " /W [";
    AppendWidths(text, widths_);
    text += "] >>";
    out.WriteObject(descendant, text);

    hb_face_t* const face = face_.get();
    const hb_tag_t head = HB_TAG('h', 'e', 'a', 'd');
    const hb_tag_t hhea = HB_TAG('h', 'h', 'e', 'a');
    const double scale = 1000.0 / unitsPerEm_;
    const int weightClass =
        static_cast<int>(std::lround(hb_style_get_value(font_.get(), HB_STYLE_TAG_WEIGHT)));
    const int weight = weightClass > 0 ? weightClass : 400;
    text = "<< /Type /FontDescriptor /FontName " + baseFont + " /Flags 4 /FontBBox [";
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            text += ' ';
        AppendNumber(text, Field(face, head, 36 + 2 * i, 2) * scale, 6);
    }
    text += "] /ItalicAngle ";
    AppendNumber(text, Field(face, HB_TAG('p', 'o', 's', 't'), 4, 4) / 65536.0);
    text += " /Ascent ";
    AppendNumber(text, Field(face, hhea, 4, 2) * scale, 6);
    text += " /Descent ";
    AppendNumber(text, Field(face, hhea, 6, 2) * scale, 6);
    text += " /CapHeight ";
    AppendNumber(text, Field(face, hhea, 4, 2) * scale, 6);
    // Readers use the stem width only to imitate a missing font; a rough
    // figure from the weight class does.
    text += " /StemV ";
    AppendInteger(text, 50 + weight * weight / 4000);
    const std::optional<QByteArray> subset = SubsetFont(face, glyphs_);
    int file = 0;
    if (subset) {
        file = out.Reserve();
        text += " /FontFile2 ";
        AppendReference(text, file);
    }
    text += " >>";
    out.WriteObject(descriptor, text);

    if (subset) {
        std::string length = " /Length1 ";
        AppendInteger(length, subset->size());
        out.WriteStream(
            file, length,
            std::string_view(subset->constData(), static_cast<std::size_t>(subset->size())));
    }
    out.WriteStream(toUnicode, "", ToUnicodeCMap(characters_));
    if (glyphMap != 0) {
        std::string map;
        map.reserve(2 * widths_.size());
        for (std::size_t code = 0; code < widths_.size(); ++code) {
            const std::size_t gid = code < faceGlyphs_ ? code : 0;
            map += static_cast<char>(gid >> 8);
            map += static_cast<char>(gid & 0xFF);
        }
        out.WriteStream(glyphMap, "", map);
    }
}

std::string SubsetTag(std::uint64_t fingerprint, const std::vector<std::string>& taken) {
    for (;; ++fingerprint) {
        std::string tag;
        std::uint64_t rest = fingerprint;
        for (int i = 0; i < 6; ++i, rest /= 26)
            tag += static_cast<char>('A' + rest % 26);
        if (std::find(taken.begin(), taken.end(), tag) == taken.end())
            return tag;
    }
}
