#include "platform/fonts/truetype_subset.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include <QRawFont>

#include "platform/fonts/font_table_fields.h"

namespace {

// Flags of a component of a composite glyph.
constexpr quint16 kArgsAreWords = 0x0001;
constexpr quint16 kHasScale = 0x0008;
constexpr quint16 kMoreComponents = 0x0020;
constexpr quint16 kHasXYScale = 0x0040;
constexpr quint16 kHasTwoByTwo = 0x0080;
constexpr quint16 kHasInstructions = 0x0100;
constexpr quint16 kAnyScale = kHasScale | kHasXYScale | kHasTwoByTwo;

constexpr qsizetype kHeadSize = 54;
constexpr qsizetype kHheaSize = 36;
constexpr qsizetype kMaxpSize = 6;
constexpr qsizetype kGlyphHeaderSize = 10;
constexpr quint32 kHeadMagic = 0x5F0F3CF5;
constexpr quint32 kNotInSubset = 0xFFFFFFFF;

void PutU16(char* p, quint32 value) {
    p[0] = static_cast<char>(value >> 8);
    p[1] = static_cast<char>(value);
}

void PutU32(char* p, quint32 value) {
    PutU16(p, value >> 16);
    PutU16(p + 2, value & 0xFFFF);
}

constexpr qsizetype Padded(qsizetype size) {
    return (size + 3) & ~qsizetype{3};
}

// The sum of a table's big-endian 32-bit words, the last one padded with zeros.
quint32 TableChecksum(const char* data, qsizetype size) {
    const auto* p = reinterpret_cast<const uchar*>(data);
    quint32 sum = 0;
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4)
        sum += quint32{p[i]} << 24 | quint32{p[i + 1]} << 16 | quint32{p[i + 2]} << 8 | p[i + 3];
    for (int shift = 24; i < size; ++i, shift -= 8)
        sum += quint32{p[i]} << shift;
    return sum;
}

// Where a component's glyph number sits in its composite, and the glyph it names.
struct ComponentRef {
    qsizetype at;  // from the start of the composite's data
    quint32 glyph;
};

// The parts of the source font the subset is made from, checked to hold together.
struct SourceFont {
    QByteArray head, hhea, maxp, loca, glyf, hmtx;
    quint32 numGlyphs = 0;
    quint32 numHMetrics = 0;
    bool longLoca = false;

    // Where glyph `g`'s outline starts in glyf (g <= numGlyphs).
    qsizetype LocaOffset(quint32 g) const {
        return longLoca ? qsizetype{FontU32(loca, g * 4)} : qsizetype{FontU16(loca, g * 2)} * 2;
    }
    // The byte range of glyph `g`'s outline in glyf (g < numGlyphs).
    std::pair<qsizetype, qsizetype> GlyphRange(quint32 g) const {
        return {LocaOffset(g), LocaOffset(g + 1)};
    }
    // Advance width and left side bearing of glyph `g` (g < numGlyphs).
    std::pair<quint16, quint16> Metric(quint32 g) const {
        if (g < numHMetrics)
            return {FontU16(hmtx, g * 4), FontU16(hmtx, g * 4 + 2)};
        return {FontU16(hmtx, (numHMetrics - 1) * 4),
                FontU16(hmtx, numHMetrics * 4 + (g - numHMetrics) * 2)};
    }
};

std::optional<SourceFont> ReadSourceFont(const FontTables& tables) {
    SourceFont font;
    font.glyf = tables("glyf");
    font.loca = tables("loca");
    if (font.glyf.isEmpty() || font.loca.isEmpty())
        return std::nullopt;
    font.head = tables("head");
    font.hhea = tables("hhea");
    font.maxp = tables("maxp");
    font.hmtx = tables("hmtx");
    if (font.head.size() < kHeadSize || font.hhea.size() < kHheaSize ||
        font.maxp.size() < kMaxpSize)
        return std::nullopt;
    const quint16 locaFormat = FontU16(font.head, 50);
    if (FontU32(font.head, 12) != kHeadMagic || locaFormat > 1)
        return std::nullopt;
    font.longLoca = locaFormat == 1;
    font.numGlyphs = FontU16(font.maxp, 4);
    font.numHMetrics = FontU16(font.hhea, 34);
    if (font.numGlyphs == 0 || font.numHMetrics == 0 || font.numHMetrics > font.numGlyphs)
        return std::nullopt;
    if (font.hmtx.size() <
        qsizetype{font.numHMetrics} * 4 + (font.numGlyphs - font.numHMetrics) * 2)
        return std::nullopt;
    const qsizetype entrySize = font.longLoca ? 4 : 2;
    if (font.loca.size() < (qsizetype{font.numGlyphs} + 1) * entrySize)
        return std::nullopt;
    // Every outline lies inside glyf and none runs backwards, so that any
    // glyph can be taken without checking its range again.
    qsizetype previous = 0;
    for (quint32 g = 0; g <= font.numGlyphs; ++g) {
        const qsizetype offset = font.LocaOffset(g);
        if (offset < previous || offset > font.glyf.size())
            return std::nullopt;
        previous = offset;
    }
    // A variable font's outlines here are its default instance, which need
    // not be the instance shown; its own outlines are the safe way to draw it.
    if (!tables("fvar").isEmpty())
        return std::nullopt;
    return font;
}

// Checks the outline at glyf[start, end) and, for a composite, appends the glyphs it is
// built of to `components`. False when the outline does not hold together.
bool ReadOutline(const QByteArray& glyf, qsizetype start, qsizetype end,
                 std::vector<ComponentRef>& components) {
    const qsizetype size = end - start;
    if (size == 0)
        return true;  // a glyph without an outline, such as the space
    if (size < kGlyphHeaderSize)
        return false;
    const auto contours = static_cast<qint16>(FontU16(glyf, start));
    if (contours >= 0) {
        // The end points of the contours, then the instructions' length.
        const qsizetype lengthAt = kGlyphHeaderSize + qsizetype{contours} * 2;
        return lengthAt + 2 <= size && lengthAt + 2 + FontU16(glyf, start + lengthAt) <= size;
    }
    qsizetype at = kGlyphHeaderSize;
    quint16 flags = 0;
    do {
        if (at + 4 > size)
            return false;
        flags = FontU16(glyf, start + at);
        // One kind of scale at most, or where the next component starts is
        // a matter of opinion.
        if (std::popcount(static_cast<unsigned>(flags & kAnyScale)) > 1)
            return false;
        components.push_back({at + 2, FontU16(glyf, start + at + 2)});
        at += 4 + ((flags & kArgsAreWords) ? 4 : 2) + ((flags & kHasScale) ? 2 : 0) +
              ((flags & kHasXYScale) ? 4 : 0) + ((flags & kHasTwoByTwo) ? 8 : 0);
    } while (flags & kMoreComponents);
    if (at > size)
        return false;
    if (flags & kHasInstructions)
        return at + 2 <= size && at + 2 + FontU16(glyf, start + at) <= size;
    return true;
}

// The glyphs of the subset in their new order, and the components of each
// composite among them (components[componentStart[i] .. componentStart[i+1]]).
struct GlyphPlan {
    std::vector<quint32> glyphs;
    std::vector<quint32> newNumber;  // by original glyph number
    std::vector<ComponentRef> components;
    std::vector<quint32> componentStart;
};

std::optional<GlyphPlan> PlanGlyphs(const SourceFont& font, const std::vector<quint32>& requested) {
    GlyphPlan plan;
    plan.glyphs.reserve(requested.size() + 16);
    plan.newNumber.assign(font.numGlyphs, kNotInSubset);
    for (const quint32 g : requested) {
        if (g >= font.numGlyphs || plan.newNumber[g] != kNotInSubset)
            return std::nullopt;
        plan.newNumber[g] = static_cast<quint32>(plan.glyphs.size());
        plan.glyphs.push_back(g);
    }
    // Components of composites come along after the glyphs asked for; the
    // list grows while it is walked, so components of components come too.
    plan.componentStart.reserve(plan.glyphs.size() + 1);
    for (std::size_t i = 0; i < plan.glyphs.size(); ++i) {
        plan.componentStart.push_back(static_cast<quint32>(plan.components.size()));
        const auto [start, end] = font.GlyphRange(plan.glyphs[i]);
        if (!ReadOutline(font.glyf, start, end, plan.components))
            return std::nullopt;
        for (std::size_t c = plan.componentStart.back(); c < plan.components.size(); ++c) {
            const quint32 g = plan.components[c].glyph;
            if (g >= font.numGlyphs)
                return std::nullopt;
            if (plan.newNumber[g] == kNotInSubset) {
                plan.newNumber[g] = static_cast<quint32>(plan.glyphs.size());
                plan.glyphs.push_back(g);
            }
        }
    }
    plan.componentStart.push_back(static_cast<quint32>(plan.components.size()));
    return plan;
}

// True when some composite is, through its components, built of itself.
bool HasComponentCycle(const GlyphPlan& plan) {
    enum : char { kUnseen, kOnPath, kDone };
    std::vector<char> state(plan.glyphs.size(), kUnseen);
    // Depth-first walk with an explicit stack of (glyph, next component).
    std::vector<std::pair<quint32, quint32>> stack;
    stack.reserve(plan.glyphs.size());
    for (quint32 root = 0; root < plan.glyphs.size(); ++root) {
        if (state[root] != kUnseen || plan.componentStart[root] == plan.componentStart[root + 1])
            continue;
        state[root] = kOnPath;
        stack.push_back({root, plan.componentStart[root]});
        while (!stack.empty()) {
            auto& [glyph, next] = stack.back();
            if (next == plan.componentStart[glyph + 1]) {
                state[glyph] = kDone;
                stack.pop_back();
                continue;
            }
            const quint32 child = plan.newNumber[plan.components[next++].glyph];
            if (state[child] == kOnPath)
                return true;
            if (state[child] == kUnseen) {
                state[child] = kOnPath;
                stack.push_back({child, plan.componentStart[child]});
            }
        }
    }
    return false;
}

struct OutputTable {
    std::array<char, 4> tag;
    QByteArray data;
};

// Copies an outline without its instructions: printed and shown at any size
// the outlines are drawn as they are, and the instructions are often most of
// a glyph's bytes. Returns the bytes written (the outline was checked before).
qsizetype CopyWithoutInstructions(const char* glyph, qsizetype size, char* out) {
    if (size == 0)
        return 0;
    const QByteArray view = QByteArray::fromRawData(glyph, size);
    const auto contours = static_cast<qint16>(FontU16(view, 0));
    if (contours >= 0) {
        const qsizetype lengthAt = kGlyphHeaderSize + qsizetype{contours} * 2;
        const qsizetype skipped = FontU16(view, lengthAt);
        std::memcpy(out, glyph, lengthAt);
        PutU16(out + lengthAt, 0);
        const qsizetype rest = lengthAt + 2 + skipped;
        std::memcpy(out + lengthAt + 2, glyph + rest, size - rest);
        return size - skipped;
    }
    qsizetype at = kGlyphHeaderSize;
    qsizetype lastFlags = at;
    quint16 flags = 0;
    do {
        lastFlags = at;
        flags = FontU16(view, at);
        at += 4 + ((flags & kArgsAreWords) ? 4 : 2) + ((flags & kHasScale) ? 2 : 0) +
              ((flags & kHasXYScale) ? 4 : 0) + ((flags & kHasTwoByTwo) ? 8 : 0);
    } while (flags & kMoreComponents);
    if (!(flags & kHasInstructions)) {
        std::memcpy(out, glyph, size);
        return size;
    }
    std::memcpy(out, glyph, at);
    PutU16(out + lastFlags, flags & ~kHasInstructions);
    return at;
}

QByteArray BuildGlyf(const SourceFont& font, const GlyphPlan& plan, std::vector<quint32>& offsets) {
    qsizetype total = 0;
    for (const quint32 g : plan.glyphs) {
        const auto [start, end] = font.GlyphRange(g);
        total += Padded(end - start);
    }
    QByteArray glyf(total, Qt::Uninitialized);
    offsets.resize(plan.glyphs.size() + 1);
    qsizetype at = 0;
    for (std::size_t i = 0; i < plan.glyphs.size(); ++i) {
        offsets[i] = static_cast<quint32>(at);
        const auto [start, end] = font.GlyphRange(plan.glyphs[i]);
        char* out = glyf.data() + at;
        const qsizetype written =
            CopyWithoutInstructions(font.glyf.constData() + start, end - start, out);
        std::memset(out + written, 0, Padded(written) - written);
        for (quint32 c = plan.componentStart[i]; c < plan.componentStart[i + 1]; ++c)
            PutU16(out + plan.components[c].at, plan.newNumber[plan.components[c].glyph]);
        at += Padded(written);
    }
    offsets.back() = static_cast<quint32>(at);
    glyf.truncate(at);
    return glyf;
}

QByteArray BuildLoca(const std::vector<quint32>& offsets, bool longLoca) {
    QByteArray loca(static_cast<qsizetype>(offsets.size()) * (longLoca ? 4 : 2), Qt::Uninitialized);
    char* out = loca.data();
    for (const quint32 offset : offsets) {
        if (longLoca) {
            PutU32(out, offset);
            out += 4;
        } else {
            PutU16(out, offset / 2);
            out += 2;
        }
    }
    return loca;
}

// One full metric per glyph: no trailing run of shared advances to work out.
QByteArray BuildHmtx(const SourceFont& font, const GlyphPlan& plan) {
    QByteArray hmtx(static_cast<qsizetype>(plan.glyphs.size()) * 4, Qt::Uninitialized);
    char* out = hmtx.data();
    for (const quint32 g : plan.glyphs) {
        const auto [advance, bearing] = font.Metric(g);
        PutU16(out, advance);
        PutU16(out + 2, bearing);
        out += 4;
    }
    return hmtx;
}

// The table directory, then the tables in tag order, each 4-byte aligned.
QByteArray AssembleFont(std::vector<OutputTable>& tables) {
    std::sort(tables.begin(), tables.end(),
              [](const OutputTable& a, const OutputTable& b) { return a.tag < b.tag; });
    const auto count = static_cast<quint32>(tables.size());
    quint32 entrySelector = 0;
    while ((2u << entrySelector) <= count)
        ++entrySelector;
    const quint32 searchRange = (1u << entrySelector) * 16;

    qsizetype size = 12 + qsizetype{count} * 16;
    for (const OutputTable& table : tables)
        size += Padded(table.data.size());
    QByteArray file(size, '\0');
    char* p = file.data();
    PutU32(p, 0x00010000);
    PutU16(p + 4, count);
    PutU16(p + 6, searchRange);
    PutU16(p + 8, entrySelector);
    PutU16(p + 10, count * 16 - searchRange);

    qsizetype at = 12 + qsizetype{count} * 16;
    qsizetype headAt = -1;
    for (quint32 i = 0; i < count; ++i) {
        const OutputTable& table = tables[i];
        char* entry = p + 12 + i * 16;
        std::memcpy(entry, table.tag.data(), 4);
        PutU32(entry + 4, TableChecksum(table.data.constData(), table.data.size()));
        PutU32(entry + 8, static_cast<quint32>(at));
        PutU32(entry + 12, static_cast<quint32>(table.data.size()));
        std::memcpy(p + at, table.data.constData(), table.data.size());
        if (std::memcmp(table.tag.data(), "head", 4) == 0)
            headAt = at;
        at += Padded(table.data.size());
    }
    // The head table's checksum was taken with the adjustment at zero; the
    // adjustment makes the whole file sum to the fixed value.
    PutU32(p + headAt + 8, 0xB1B0AFBA - TableChecksum(p, size));
    return file;
}

}  // namespace

std::optional<TrueTypeSubset> SubsetTrueType(const FontTables& tables,
                                             const std::vector<quint32>& glyphs) {
    if (glyphs.empty())
        return std::nullopt;
    const std::optional<SourceFont> font = ReadSourceFont(tables);
    if (!font)
        return std::nullopt;
    std::optional<GlyphPlan> plan = PlanGlyphs(*font, glyphs);
    if (!plan || HasComponentCycle(*plan))
        return std::nullopt;

    std::vector<quint32> offsets;
    QByteArray glyf = BuildGlyf(*font, *plan, offsets);
    // Short offsets count 2-byte words, so they reach 128 KiB of outlines.
    const bool longLoca = offsets.back() / 2 > 0xFFFF;
    const auto count = static_cast<quint32>(plan->glyphs.size());

    QByteArray head = font->head;
    PutU32(head.data() + 8, 0);
    PutU16(head.data() + 50, longLoca ? 1 : 0);
    QByteArray hhea = font->hhea;
    PutU16(hhea.data() + 34, count);
    QByteArray maxp = font->maxp;
    PutU16(maxp.data() + 4, count);

    std::vector<OutputTable> out;
    out.reserve(6);
    out.push_back({{'g', 'l', 'y', 'f'}, std::move(glyf)});
    out.push_back({{'l', 'o', 'c', 'a'}, BuildLoca(offsets, longLoca)});
    out.push_back({{'h', 'm', 't', 'x'}, BuildHmtx(*font, *plan)});
    out.push_back({{'h', 'e', 'a', 'd'}, std::move(head)});
    out.push_back({{'h', 'h', 'e', 'a'}, std::move(hhea)});
    out.push_back({{'m', 'a', 'x', 'p'}, std::move(maxp)});

    return TrueTypeSubset{AssembleFont(out), std::move(plan->glyphs)};
}

std::optional<TrueTypeSubset> SubsetTrueType(const QRawFont& font,
                                             const std::vector<quint32>& glyphs) {
    if (!font.isValid())
        return std::nullopt;
    return SubsetTrueType([&font](const char* tag) { return font.fontTable(tag); }, glyphs);
}
