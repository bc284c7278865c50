#include "platform/pdf/pdf_font_subset.h"

#include <algorithm>
#include <cmath>

#include "platform/fonts/font_table_fields.h"
#include "platform/fonts/truetype_subset.h"
#include "platform/pdf/pdf_output.h"
#include "platform/pdf/pdf_syntax.h"

namespace {

// Signed fields of a font table.
int S16(const QByteArray& table, int at) {
    return static_cast<std::int16_t>(FontU16(table, at));
}

std::int32_t S32(const QByteArray& table, int at) {
    return static_cast<std::int32_t>(FontU32(table, at));
}

bool PostScriptCharacter(char c) {
    return c > 0x20 && c < 0x7F && std::string_view("()<>[]{}/%").find(c) == std::string_view::npos;
}

// Name 6 of the name table, from the Windows (UTF-16) or the Macintosh
// (single-byte) records; empty when there is none.
QByteArray PostScriptName(const QByteArray& table) {
    const int count = static_cast<int>(FontU16(table, 2));
    const int strings = static_cast<int>(FontU16(table, 4));
    QByteArray mac;
    for (int i = 0; i < count; ++i) {
        const int record = 6 + 12 * i;
        if (FontU16(table, record + 6) != 6)
            continue;
        const unsigned platform = FontU16(table, record);
        const int length = static_cast<int>(FontU16(table, record + 8));
        const int start = strings + static_cast<int>(FontU16(table, record + 10));
        if (start + length > table.size())
            continue;
        const QByteArray bytes = table.mid(start, length);
        if (platform == 3 || platform == 0) {
            QByteArray name;
            for (int k = 1; k < bytes.size(); k += 2)
                if (bytes[k - 1] == 0 && PostScriptCharacter(bytes[k]))
                    name += bytes[k];
            if (!name.isEmpty())
                return name;
        } else if (platform == 1 && mac.isEmpty()) {
            for (const char c : bytes)
                if (PostScriptCharacter(c))
                    mac += c;
        }
    }
    return mac;
}

QByteArray FamilyWithoutSpaces(const QRawFont& raw) {
    QByteArray name;
    for (const char c : raw.familyName().toLatin1())
        if (PostScriptCharacter(c))
            name += c;
    return name.isEmpty() ? QByteArray("Font") : name;
}

// The widths by code: runs of one width (all of a fixed-pitch font) as
// "first last width", the rest as "first [width width ...]".
void AppendWidths(std::string& out, const std::vector<int>& widths) {
    constexpr std::size_t kShortestRun = 6;  // shorter ones are no shorter as a range
    const std::size_t count = widths.size();
    std::size_t code = 0;
    while (code < count) {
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
        // A list up to where a long run starts.
        out += " [";
        std::size_t end = code;
        while (end < count) {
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

// The map from subset numbers to the characters they show, for copying text.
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

PdfFontSubset::PdfFontSubset(const QRawFont& raw) : raw_(raw) {
    const QByteArray head = raw.fontTable("head");
    const QByteArray hhea = raw.fontTable("hhea");
    hmtx_ = raw.fontTable("hmtx");
    unitsPerEm_ = static_cast<int>(FontU16(head, 18));
    if (unitsPerEm_ == 0)
        unitsPerEm_ = 1000;
    horizontalMetrics_ = static_cast<int>(std::min<qsizetype>(FontU16(hhea, 34), hmtx_.size() / 4));
    name_ = PostScriptName(raw.fontTable("name"));
    if (name_.isEmpty())
        name_ = FamilyWithoutSpaces(raw);
    codes_.resize(FontU16(raw.fontTable("maxp"), 4));
    // The post table says whether every glyph is as wide as every other.
    const QByteArray post = raw.fontTable("post");
    fixedPitch_ = FontU16(post, 12) != 0 || FontU16(post, 14) != 0;
    // Every subset starts with the missing-character glyph.
    glyphs_.push_back(0);
    gids_.push_back(0);
    widths_.push_back(AdvanceOf(0));
    characters_.push_back(0);
}

bool PdfFontSubset::Embeddable() {
    if (embeddable_ < 0)
        embeddable_ = horizontalMetrics_ > 0 && SubsetTrueType(raw_, {0}).has_value();
    return embeddable_ == 1;
}

int PdfFontSubset::AdvanceOf(quint32 glyph) const {
    if (horizontalMetrics_ == 0)
        return 0;
    const int entry = static_cast<int>(std::min<quint32>(glyph, horizontalMetrics_ - 1));
    return static_cast<int>(std::lround(FontU16(hmtx_, 4 * entry) * 1000.0 / unitsPerEm_));
}

std::uint16_t PdfFontSubset::Code(quint32 glyph, char32_t character) {
    shown_ = true;
    // Subset numbers are 16 bits; a document that shows more glyphs of one
    // face than that shows the rest as the missing-character glyph.
    constexpr std::size_t MaxCodes = 0xFFFF;
    // A glyph the face does not have shows as its missing-character glyph.
    // It copies as the character it stands for: each such character gets a
    // number of its own that draws glyph 0.
    if (glyph >= codes_.size() || glyph == 0) {
        if (character == 0)
            return 0;
        const auto known = missing_.find(character);
        if (known != missing_.end())
            return known->second;
        if (widths_.size() >= MaxCodes)
            return 0;
        const auto code = static_cast<std::uint16_t>(widths_.size());
        gids_.push_back(0);
        widths_.push_back(AdvanceOf(0));
        characters_.push_back(character);
        missing_.emplace(character, code);
        return code;
    }
    std::uint16_t& code = codes_[glyph];
    if (code == 0) {
        if (widths_.size() >= MaxCodes)
            return 0;
        code = static_cast<std::uint16_t>(widths_.size());
        gids_.push_back(static_cast<std::uint16_t>(glyphs_.size()));
        glyphs_.push_back(glyph);
        widths_.push_back(AdvanceOf(glyph));
        characters_.push_back(character);
    } else if (characters_[code] == 0) {
        characters_[code] = character;
    }
    return code;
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
    // Numbers for missing characters draw glyph 0: the numbers are no longer
    // the glyphs of the embedded subset, a map says which glyph each draws.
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

    const QByteArray head = raw_.fontTable("head");
    const QByteArray hhea = raw_.fontTable("hhea");
    const double scale = 1000.0 / unitsPerEm_;
    const int weightClass = static_cast<int>(FontU16(raw_.fontTable("OS/2"), 4));
    const int weight = weightClass > 0 ? weightClass : 400;
    text = "<< /Type /FontDescriptor /FontName " + baseFont + " /Flags 4 /FontBBox [";
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            text += ' ';
        AppendNumber(text, S16(head, 36 + 2 * i) * scale, 6);
    }
    text += "] /ItalicAngle ";
    AppendNumber(text, S32(raw_.fontTable("post"), 4) / 65536.0);
    text += " /Ascent ";
    AppendNumber(text, S16(hhea, 4) * scale, 6);
    text += " /Descent ";
    AppendNumber(text, S16(hhea, 6) * scale, 6);
    text += " /CapHeight ";
    AppendNumber(text, S16(hhea, 4) * scale, 6);
    // Readers use the stem width only to imitate a missing font; a rough
    // figure from the weight class does.
    text += " /StemV ";
    AppendInteger(text, 50 + weight * weight / 4000);
    const std::optional<TrueTypeSubset> subset = SubsetTrueType(raw_, glyphs_);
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
        AppendInteger(length, subset->font.size());
        out.WriteStream(file, length,
                        std::string_view(subset->font.constData(),
                                         static_cast<std::size_t>(subset->font.size())));
    }
    out.WriteStream(toUnicode, "", ToUnicodeCMap(characters_));
    if (glyphMap != 0) {
        std::string map;
        map.reserve(2 * gids_.size());
        for (const std::uint16_t gid : gids_) {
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
