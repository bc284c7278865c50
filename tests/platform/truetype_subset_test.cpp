/*
 * Checks SubsetTrueType against installed fonts by reading their TrueType tables directly. Helpers
 * pull big-endian numbers, loca offsets and composite glyph records out of a map of tables, so a
 * test can predict which component glyphs a subset must add and can patch bytes to damage a font.
 * Each subset is checked twice: as a file, by its directory search fields, sorted and aligned
 * tables, checksums and agreeing glyph and metric counts; and by drawing every glyph through
 * QRawFont and comparing outlines and advances with the original. Further tests cover the missing
 * glyph alone, glyph order, left-out hinting, and refusal of incomplete, variable or damaged fonts
 * and of bad glyph lists.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>

#include "platform/fonts/truetype_subset.h"

namespace {

// Shared by the installed faces and the subsets built from their bytes, so paths and advances
// compare at one scale.
constexpr int kPixelSize = 1000;

// Reads a big-endian 16-bit value, the byte order of all TrueType numbers; the uchar casts keep
// bytes above 0x7F from sign-extending, so bytes 0x01 0x02 give 258.
quint16 U16(const QByteArray& data, qsizetype at) {
    return static_cast<quint16>(static_cast<uchar>(data[at]) << 8 |
                                static_cast<uchar>(data[at + 1]));
}

// Two 16-bit halves joined, high half first.
quint32 U32(const QByteArray& data, qsizetype at) {
    return quint32{U16(data, at)} << 16 | U16(data, at + 2);
}

// Writes big-endian, the inverse of U16.
void PutU16(QByteArray& data, qsizetype at, quint16 value) {
    data[at] = static_cast<char>(value >> 8);
    data[at + 1] = static_cast<char>(value);
}

// The face as the program finds it, large and unhinted so that outlines
// compare as drawn.
QRawFont InstalledFont(const QString& family, bool bold, bool italic) {
    QFont font(family);
    font.setPixelSize(kPixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QRawFont::fromFont(font);
}

// A font's tables held apart from it, so that a test can damage them.
using TableMap = std::map<std::string, QByteArray>;

// Copies the tables the subset reads plus the three hinting tables cvt, fpgm and prep; a tag the
// face lacks gives an empty array.
TableMap TablesOf(const QRawFont& font) {
    TableMap tables;
    for (const char* tag : {"head", "hhea", "maxp", "loca", "glyf", "hmtx", "cvt ", "fpgm", "prep"})
        tables[tag] = font.fontTable(tag);
    return tables;
}

// The returned function holds tables by reference, so the map must outlive it; a tag not in the
// map yields an empty array, which is how a removed table looks to SubsetTrueType.
FontTables Serve(const TableMap& tables) {
    return [&tables](const char* tag) {
        const auto found = tables.find(tag);
        return found == tables.end() ? QByteArray() : found->second;
    };
}

// Where glyph `glyph`'s outline starts in glyf, read straight from the tables.
qsizetype GlyphOffset(const TableMap& tables, quint32 glyph) {
    const QByteArray& loca = tables.at("loca");
    // Byte 50 of head selects the loca format: 1 holds 32-bit offsets, 0 holds 16-bit values
    // stored halved, so an entry of 0x0123 means byte 0x0246.
    if (U16(tables.at("head"), 50) == 1)
        return U32(loca, glyph * 4);
    return qsizetype{U16(loca, glyph * 2)} * 2;
}

bool IsComposite(const TableMap& tables, quint32 glyph) {
    const qsizetype at = GlyphOffset(tables, glyph);
    // A glyph whose next loca entry equals its own has no outline and is not composite; otherwise
    // a negative contour count at its start marks a composite.
    return GlyphOffset(tables, glyph + 1) > at &&
           static_cast<qint16>(U16(tables.at("glyf"), at)) < 0;
}

// Where each component's glyph number sits in glyf, for a composite glyph,
// and where the list of components ends.
struct Components {
    // Offset of each component's glyph number, two bytes after its flags.
    std::vector<qsizetype> indexAt;
    // Offset just past the last component record, where a composite's instruction length would
    // sit.
    qsizetype end = 0;
};

Components ComponentsOf(const TableMap& tables, quint32 glyph) {
    const QByteArray& glyf = tables.at("glyf");
    Components components;
    // Skips the 10-byte glyph header: contour count and bounding box.
    qsizetype at = GlyphOffset(tables, glyph) + 10;
    quint16 flags = 0;
    // Flag 0x0020 says another record follows; the loop stops after the first record without it.
    do {
        flags = U16(glyf, at);
        components.indexAt.push_back(at + 2);
        // A record is flags and glyph number (4 bytes), arguments of 4 bytes with flag 0x0001 or
        // else 2, then a scale of 2, 4 or 8 bytes for 0x0008, 0x0040 or 0x0080; flags 0x0021 with
        // no scale make an 8-byte record.
        at += 4 + ((flags & 0x0001) ? 4 : 2) + ((flags & 0x0008) ? 2 : 0) +
              ((flags & 0x0040) ? 4 : 0) + ((flags & 0x0080) ? 8 : 0);
    } while (flags & 0x0020);
    components.end = at;
    return components;
}

// All glyphs a composite is built of, through components of components.
void CollectComponents(const TableMap& tables, quint32 glyph, std::set<quint32>& into) {
    // Plain and empty glyphs end the recursion; components that are themselves composites are
    // followed further.
    if (!IsComposite(tables, glyph))
        return;
    for (const qsizetype at : ComponentsOf(tables, glyph).indexAt) {
        const quint32 component = U16(tables.at("glyf"), at);
        into.insert(component);
        CollectComponents(tables, component, into);
    }
}

std::vector<quint32> GlyphsWithMissingFirst(const QRawFont& font, const QString& text) {
    // The missing glyph 0 always comes first; the text's glyphs follow once each in order of first
    // appearance, so "abba" gives {0, a, b}.
    std::vector<quint32> glyphs{0};
    for (const quint32 g : font.glyphIndexesForString(text))
        if (g != 0 && std::find(glyphs.begin(), glyphs.end(), g) == glyphs.end())
            glyphs.push_back(g);
    return glyphs;
}

// The file's own structure, as a strict reader checks it: the directory's
// search fields, tables sorted, aligned, inside the file and summed right,
// and the whole file summing to the fixed value through head.
void ExpectWellFormed(const QByteArray& file, std::size_t glyphCount) {
    ASSERT_GE(file.size(), 12);
    // The version number of a font with TrueType outlines.
    EXPECT_EQ(U32(file, 0), 0x00010000u);
    const quint16 count = U16(file, 4);
    ASSERT_GE(file.size(), 12 + count * 16);
    // power becomes the largest power of two not above the table count: for 9 tables it is 8, so
    // searchRange is 128, entrySelector 3 and rangeShift 144 − 128 = 16.
    quint16 power = 1;
    while (power * 2 <= count)
        power = static_cast<quint16>(power * 2);
    EXPECT_EQ(U16(file, 6), power * 16);
    EXPECT_EQ(1 << U16(file, 8), power);
    EXPECT_EQ(U16(file, 10), count * 16 - power * 16);

    // Sums a range as big-endian 32-bit words, zero-padding the tail to a whole word (a length of
    // 6 gets two zero bytes); overflow wraps modulo 2^32, as the checksums use it.
    const auto sum = [&file](qsizetype from, qsizetype length) {
        QByteArray padded = file.mid(from, length);
        padded.append((4 - length % 4) % 4, '\0');
        quint32 total = 0;
        for (qsizetype i = 0; i < padded.size(); i += 4)
            total += U32(padded, i);
        return total;
    };
    std::map<std::string, QByteArray> tables;
    // Starts empty, which sorts before any tag, so the first entry always passes.
    std::string previous;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 12 + i * 16;
        const std::string tag = file.mid(entry, 4).toStdString();
        SCOPED_TRACE(tag);
        EXPECT_LT(previous, tag) << "tags in order";
        previous = tag;
        const quint32 offset = U32(file, entry + 8);
        const quint32 length = U32(file, entry + 12);
        EXPECT_EQ(offset % 4, 0u);
        ASSERT_LE(qsizetype{offset} + length, file.size());
        const QByteArray data = file.mid(offset, length);
        if (tag == "head") {
            EXPECT_EQ(sum(0, file.size()), 0xB1B0AFBAu) << "checkSumAdjustment";
            // head's own checksum is taken with its checkSumAdjustment word at offset 8 counted as
            // zero; since the sum is additive, subtracting that word gives the same result.
            EXPECT_EQ(U32(file, entry + 4), sum(offset, length) - U32(file, offset + 8));
        } else {
            EXPECT_EQ(U32(file, entry + 4), sum(offset, length));
        }
        tables[tag] = data;
    }
    for (const char* tag : {"glyf", "head", "hhea", "hmtx", "loca", "maxp"})
        ASSERT_TRUE(tables.count(tag)) << tag;
    // maxp's glyph count, hhea's metric count and hmtx's size must all match the subset: one full
    // 4-byte metric per glyph.
    EXPECT_EQ(U16(tables["maxp"], 4), glyphCount);
    EXPECT_EQ(U16(tables["hhea"], 34), glyphCount);
    EXPECT_EQ(tables["hmtx"].size(), qsizetype(glyphCount) * 4);
    const int locaFormat = U16(tables["head"], 50);
    ASSERT_LE(locaFormat, 1);
    const qsizetype entrySize = locaFormat == 1 ? 4 : 2;
    // loca holds one entry per glyph plus a closing one, whose offset must equal glyf's size.
    ASSERT_EQ(tables["loca"].size(), qsizetype(glyphCount + 1) * entrySize);
    const qsizetype glyfEnd = locaFormat == 1 ? U32(tables["loca"], glyphCount * 4)
                                              : qsizetype{U16(tables["loca"], glyphCount * 2)} * 2;
    EXPECT_EQ(glyfEnd, tables["glyf"].size());
}

// Every glyph of the subset draws and advances as its original does.
void ExpectSameGlyphs(const QRawFont& original, const TrueTypeSubset& subset,
                      QFont::HintingPreference hinting) {
    // Built from the subset's bytes alone; its glyph i stands for subset.glyphs[i] of the
    // original.
    const QRawFont cut(subset.font, kPixelSize, hinting);
    ASSERT_TRUE(cut.isValid());
    QList<quint32> originalGlyphs, newGlyphs;
    for (std::size_t i = 0; i < subset.glyphs.size(); ++i) {
        originalGlyphs.append(subset.glyphs[i]);
        newGlyphs.append(static_cast<quint32>(i));
    }
    const QList<QPointF> originalAdvances = original.advancesForGlyphIndexes(originalGlyphs);
    const QList<QPointF> newAdvances = cut.advancesForGlyphIndexes(newGlyphs);
    for (std::size_t i = 0; i < subset.glyphs.size(); ++i) {
        SCOPED_TRACE("glyph " + std::to_string(subset.glyphs[i]));
        // Paths and advances must be exactly equal, with no tolerance.
        EXPECT_EQ(cut.pathForGlyph(static_cast<quint32>(i)),
                  original.pathForGlyph(subset.glyphs[i]));
        EXPECT_EQ(newAdvances[qsizetype(i)], originalAdvances[qsizetype(i)]);
    }
}

// Accented and compound letters mixed with program text; the Liberation cases below require some
// of their glyphs to be composites.
const QString kLatinText = QStringLiteral("Begin x := 'é'; { Åå ŀl Ǻ ñ ç Ä Ö Ü ő ǻ ẞ } end. 0123");

TEST(TrueTypeSubset, CutsInstalledFontsWithTheirOutlinesAndAdvances) {
    struct Case {
        const char* family;
        bool bold, italic;
        QString text;
        bool hasComposites;
    };
    // For the last face no composite is required among the glyphs asked for.
    const Case cases[] = {
        {"Liberation Serif", false, false, kLatinText, true},
        {"Liberation Serif", true, false, kLatinText, true},
        {"Liberation Serif", false, true, kLatinText, true},
        {"Liberation Sans", false, false, kLatinText, true},
        {"Liberation Sans", true, false, kLatinText, true},
        {"Liberation Sans", false, true, kLatinText, true},
        {"Liberation Mono", false, false, kLatinText, true},
        {"Liberation Mono", true, false, kLatinText, true},
        {"Liberation Mono", false, true, kLatinText, true},
        {"WenQuanYi Micro Hei", false, false, QStringLiteral("程序 清单 打印 中文字体 Begin é"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        const QRawFont original = InstalledFont(c.family, c.bold, c.italic);
        ASSERT_TRUE(original.isValid());
        // Fails here when the family is not installed, rather than testing a substitute face.
        ASSERT_EQ(original.familyName(), c.family) << "the font is installed";
        EXPECT_EQ(original.weight() >= QFont::Bold, c.bold);
        EXPECT_EQ(original.style() != QFont::StyleNormal, c.italic);
        const TableMap tables = TablesOf(original);

        const std::vector<quint32> asked = GlyphsWithMissingFirst(original, c.text);
        // Components are the glyphs reached through composites that were not asked for themselves;
        // these are what the subset must add.
        std::set<quint32> components;
        for (const quint32 g : asked)
            CollectComponents(tables, g, components);
        for (const quint32 g : asked)
            components.erase(g);
        if (c.hasComposites) {
            ASSERT_FALSE(components.empty()) << "some glyphs asked for are composites";
        }

        const std::optional<TrueTypeSubset> subset = SubsetTrueType(original, asked);
        ASSERT_TRUE(subset);
        // The subset holds the asked glyphs first, in the order given, then each missing component
        // once, in an order checked only as a set.
        ASSERT_EQ(subset->glyphs.size(), asked.size() + components.size());
        EXPECT_TRUE(std::equal(asked.begin(), asked.end(), subset->glyphs.begin()));
        EXPECT_EQ(std::set<quint32>(subset->glyphs.begin() + qsizetype(asked.size()),
                                    subset->glyphs.end()),
                  components)
            << "the components come after the glyphs asked for";
        ExpectWellFormed(subset->font, subset->glyphs.size());
        ExpectSameGlyphs(original, *subset, QFont::PreferNoHinting);
        // The subset's whole file must stay under a quarter of the original glyf table alone.
        EXPECT_LT(subset->font.size(), tables.at("glyf").size() / 4)
            << "much smaller than the face";
    }
}

// The tables of a TrueType file by tag, read from its directory.
TableMap TablesOfFile(const QByteArray& file) {
    TableMap tables;
    // Directory entries start at byte 12, 16 bytes each: tag, checksum, offset, length.
    for (int i = 0; i < U16(file, 4); ++i) {
        const qsizetype entry = 12 + i * 16;
        tables[file.mid(entry, 4).toStdString()] =
            file.mid(U32(file, entry + 8), U32(file, entry + 12));
    }
    return tables;
}

// The glyph's instructions in bytes: after the contours' end points of a
// simple glyph, after the last component of a composite that says it has some.
qsizetype InstructionBytes(const TableMap& tables, quint32 glyph) {
    const qsizetype at = GlyphOffset(tables, glyph);
    // An empty glyph carries no instructions.
    if (GlyphOffset(tables, glyph + 1) == at)
        return 0;
    const QByteArray& glyf = tables.at("glyf");
    const auto contours = static_cast<qint16>(U16(glyf, at));
    // A simple glyph's instruction length follows its contours' end points, 2 bytes each after the
    // 10-byte header.
    if (contours >= 0)
        return U16(glyf, at + 10 + contours * 2);
    const Components components = ComponentsOf(tables, glyph);
    // The last record's flags sit 2 bytes before its glyph number; flag 0x0100 puts a 16-bit
    // length at the list's end, counted here together with those 2 bytes.
    const quint16 lastFlags = U16(glyf, components.indexAt.back() - 2);
    return (lastFlags & 0x0100) ? 2 + U16(glyf, components.end) : 0;
}

// Hinting moves outlines onto a screen's pixel grid and is no part of how a
// glyph looks on paper; it is often most of a glyph's bytes. The subset keeps
// the outlines and leaves the hinting out: no hinting tables, no glyph
// instructions, composites included.
TEST(TrueTypeSubset, LeavesTheHintingOut) {
    for (const char* family : {"Liberation Serif", "Liberation Mono"}) {
        SCOPED_TRACE(family);
        const QRawFont original = InstalledFont(family, false, false);
        const TableMap source = TablesOf(original);
        // The source must carry hinting, or its absence from the subset would prove nothing.
        ASSERT_FALSE(source.at("fpgm").isEmpty()) << "a hinted face to begin with";
        const std::vector<quint32> glyphs = GlyphsWithMissingFirst(original, kLatinText);
        qsizetype sourceInstructions = 0;
        for (const quint32 g : glyphs)
            sourceInstructions += InstructionBytes(source, g);
        ASSERT_GT(sourceInstructions, 0);

        const std::optional<TrueTypeSubset> subset = SubsetTrueType(original, glyphs);
        ASSERT_TRUE(subset);
        ExpectWellFormed(subset->font, subset->glyphs.size());
        const TableMap cut = TablesOfFile(subset->font);
        for (const char* tag : {"cvt ", "fpgm", "prep"})
            EXPECT_EQ(cut.count(tag), 0u) << tag;
        // Checks every glyph of the subset, components included.
        for (quint32 g = 0; g < subset->glyphs.size(); ++g)
            EXPECT_EQ(InstructionBytes(cut, g), 0) << "glyph " << g;
        ExpectSameGlyphs(original, *subset, QFont::PreferNoHinting);
    }
}

TEST(TrueTypeSubset, TheMissingGlyphAloneMakesAWorkingFont) {
    for (const char* family : {"Liberation Serif", "WenQuanYi Micro Hei"}) {
        SCOPED_TRACE(family);
        const QRawFont original = InstalledFont(family, false, false);
        // Glyph 0 alone must still produce a complete file with all required tables.
        const std::optional<TrueTypeSubset> subset = SubsetTrueType(original, {0});
        ASSERT_TRUE(subset);
        EXPECT_EQ(subset->glyphs, std::vector<quint32>{0});
        ExpectWellFormed(subset->font, 1);
        ExpectSameGlyphs(original, *subset, QFont::PreferNoHinting);
    }
}

TEST(TrueTypeSubset, GlyphsAreNumberedInTheOrderAsked) {
    const QRawFont original = InstalledFont("Liberation Sans", false, false);
    const QList<quint32> ab = original.glyphIndexesForString("AB");
    // Asking for B before A puts B at index 1 and A at index 2 of the subset.
    const std::optional<TrueTypeSubset> subset = SubsetTrueType(original, {0, ab[1], ab[0]});
    ASSERT_TRUE(subset);
    EXPECT_EQ(subset->glyphs, (std::vector<quint32>{0, ab[1], ab[0]}));
    ExpectSameGlyphs(original, *subset, QFont::PreferNoHinting);
}

TEST(TrueTypeSubset, RefusesFontsWithoutTrueTypeOutlines) {
    const QRawFont original = InstalledFont("Liberation Serif", false, false);
    // Each required table is removed in turn; Serve then returns an empty array for it.
    for (const char* missing : {"glyf", "loca", "head", "hhea", "maxp", "hmtx"}) {
        SCOPED_TRACE(missing);
        TableMap tables = TablesOf(original);
        tables.erase(missing);
        EXPECT_FALSE(SubsetTrueType(Serve(tables), {0, 1}));
    }
    // A default QRawFont holds no font at all.
    EXPECT_FALSE(SubsetTrueType(QRawFont(), {0}));
}

TEST(TrueTypeSubset, RefusesVariableFonts) {
    TableMap tables = TablesOf(InstalledFont("Liberation Serif", false, false));
    // The unchanged tables pass, so the refusal below comes from fvar alone.
    ASSERT_TRUE(SubsetTrueType(Serve(tables), {0}));
    // The axes' header alone: the font is one of many instances.
    tables["fvar"] = QByteArray::fromHex("00010000001000020001001400020006");
    EXPECT_FALSE(SubsetTrueType(Serve(tables), {0}));
}

TEST(TrueTypeSubset, RefusesListsThatNameGlyphsWrongly) {
    const QRawFont original = InstalledFont("Liberation Serif", false, false);
    const TableMap tables = TablesOf(original);
    const quint32 count = U16(tables.at("maxp"), 4);
    // An empty list, a glyph asked twice, the first number past the last glyph, and the largest
    // 32-bit value; count − 1, the last glyph, is accepted.
    const std::vector<quint32> cases[] = {{}, {0, 5, 5}, {0, count}, {0, 0xFFFFFFFF}};
    for (const std::vector<quint32>& glyphs : cases)
        EXPECT_FALSE(SubsetTrueType(Serve(tables), glyphs)) << ::testing::PrintToString(glyphs);
    EXPECT_TRUE(SubsetTrueType(Serve(tables), {0, count - 1}));
}

TEST(TrueTypeSubset, RefusesDamagedFontsWithoutCrashing) {
    const QRawFont original = InstalledFont("Liberation Serif", false, false);
    const TableMap intact = TablesOf(original);
    const QList<quint32> accented = original.glyphIndexesForString(QStringLiteral("éÅ"));
    const quint32 eAcute = accented[0], aRing = accented[1];
    // é and Å must be composites, é built on plain e, for the damage below to hit component
    // records.
    ASSERT_TRUE(IsComposite(intact, eAcute));
    ASSERT_TRUE(IsComposite(intact, aRing));
    const quint32 count = U16(intact.at("maxp"), 4);
    const qsizetype eAt = GlyphOffset(intact, eAcute);
    const Components eComponents = ComponentsOf(intact, eAcute);
    const qsizetype eFirstComponent = eComponents.indexAt.front();
    const qsizetype aFirstComponent = ComponentsOf(intact, aRing).indexAt.front();
    const quint32 plainE = original.glyphIndexesForString("e")[0];
    ASSERT_FALSE(IsComposite(intact, plainE));
    ASSERT_EQ(U16(intact.at("glyf"), eFirstComponent), plainE) << "é is built on e";
    const bool longLoca = U16(intact.at("head"), 50) == 1;
    // setLoca writes each offset as two 16-bit halves at glyph × 4, which only fits the 32-bit
    // loca format.
    ASSERT_TRUE(longLoca) << "the damage below is written for long offsets";

    struct Case {
        const char* damage;
        std::function<void(TableMap&)> apply;
    };
    const auto setLoca = [](TableMap& t, quint32 glyph, quint32 offset) {
        PutU16(t["loca"], glyph * 4, static_cast<quint16>(offset >> 16));
        PutU16(t["loca"], glyph * 4 + 2, static_cast<quint16>(offset));
    };
    // Each case damages a fresh copy: é's end entry (eAcute + 1) set to 0 runs loca backwards; eAt
    // + 12 leaves room for the header and one flags word; eAt + 6 is less than the 10-byte header;
    // 30000 contours make plain e's end-point list run past its outline.
    const Case cases[] = {
        {"head cut short", [](TableMap& t) { t["head"].truncate(50); }},
        {"head without its magic number", [](TableMap& t) { PutU16(t["head"], 12, 0); }},
        {"unknown offset format", [](TableMap& t) { PutU16(t["head"], 50, 2); }},
        {"hhea cut short", [](TableMap& t) { t["hhea"].truncate(34); }},
        {"maxp cut short", [](TableMap& t) { t["maxp"].truncate(5); }},
        {"no glyphs", [](TableMap& t) { PutU16(t["maxp"], 4, 0); }},
        {"no metrics", [](TableMap& t) { PutU16(t["hhea"], 34, 0); }},
        {"more metrics than glyphs",
         [count](TableMap& t) { PutU16(t["hhea"], 34, static_cast<quint16>(count + 1)); }},
        {"hmtx cut short", [](TableMap& t) { t["hmtx"].chop(2); }},
        {"loca cut short", [](TableMap& t) { t["loca"].chop(4); }},
        {"loca past glyf",
         [&](TableMap& t) { setLoca(t, count, static_cast<quint32>(t["glyf"].size() + 4)); }},
        {"loca running backwards", [&](TableMap& t) { setLoca(t, eAcute + 1, 0); }},
        {"glyf cut short", [](TableMap& t) { t["glyf"].truncate(t["glyf"].size() / 2); }},
        {"composite cut short",
         [&](TableMap& t) { setLoca(t, eAcute + 1, static_cast<quint32>(eAt + 12)); }},
        {"outline shorter than its header",
         [&](TableMap& t) { setLoca(t, eAcute + 1, static_cast<quint32>(eAt + 6)); }},
        {"component's contours past its end",
         [&](TableMap& t) { PutU16(t["glyf"], GlyphOffset(t, plainE), 30000); }},
        {"composite referring to itself",
         [&](TableMap& t) { PutU16(t["glyf"], eFirstComponent, static_cast<quint16>(eAcute)); }},
        {"two composites referring to each other",
         [&](TableMap& t) {
             // é now points to Å and Å to é, a loop two steps long.
             PutU16(t["glyf"], eFirstComponent, static_cast<quint16>(aRing));
             PutU16(t["glyf"], aFirstComponent, static_cast<quint16>(eAcute));
         }},
        {"component out of range",
         [&](TableMap& t) { PutU16(t["glyf"], eFirstComponent, static_cast<quint16>(count)); }},
        {"component list running past the outline",
         [&](TableMap& t) {
             // Every component says another follows.
             for (const qsizetype at : eComponents.indexAt)
                 PutU16(t["glyf"], at - 2, static_cast<quint16>(U16(t["glyf"], at - 2) | 0x0020));
         }},
        {"component with two kinds of scale",
         [&](TableMap& t) {
             // 0x0048 sets both the single-scale flag and the x-and-y-scale flag on the first
             // component.
             const qsizetype flags = eFirstComponent - 2;
             PutU16(t["glyf"], flags, static_cast<quint16>(U16(t["glyf"], flags) | 0x0048));
         }},
        {"instructions past the outline",
         [&](TableMap& t) {
             // The last component claims instructions, but the glyph ends one byte past the
             // records, too short for the 2-byte length.
             const qsizetype last = eComponents.indexAt.back() - 2;
             PutU16(t["glyf"], last, static_cast<quint16>(U16(t["glyf"], last) | 0x0100));
             setLoca(t, eAcute + 1, static_cast<quint32>(eComponents.end + 1));
         }},
    };
    // Only é and Å are asked for besides 0; damage to plain e is still reached through é's
    // component.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        TableMap tables = intact;
        c.apply(tables);
        EXPECT_FALSE(SubsetTrueType(Serve(tables), {0, eAcute, aRing}));
    }
    EXPECT_TRUE(SubsetTrueType(Serve(intact), {0, eAcute, aRing})) << "the intact font is cut";
}

}  // namespace
