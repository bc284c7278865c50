/*
 * Checks SubsetFont against installed faces and against tables held apart so they can be damaged.
 * Helpers read TrueType tables straight from their bytes (loca offsets, composite component
 * records, instruction lengths) to learn which glyphs a subset must keep and whether hinting
 * survived. FaceOf rebuilds a HarfBuzz face from a table map, and ExpectSameGlyphs loads a subset
 * through QRawFont to compare its paths and advances with the original's under the same glyph
 * numbers. The cases cover kept components and numbering, dropped hinting, a font of glyph 0
 * alone, refused non-TrueType, variable and out-of-range requests, and damaged tables that must
 * give either no subset or a loadable one.
 */
#include "platform/fonts/font_subset.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <QFont>
#include <QPainterPath>
#include <QRawFont>

#include "platform/fonts/harfbuzz_face.h"

namespace {

// Original and subset are both drawn at this size, so their paths compare point for point.
constexpr int kPixelSize = 1000;

// Big-endian 16-bit read, as TrueType stores numbers; there is no bounds check, so callers must
// stay inside `data`.
quint16 U16(const QByteArray& data, qsizetype at) {
    return static_cast<quint16>(static_cast<uchar>(data[at]) << 8 |
                                static_cast<uchar>(data[at + 1]));
}

quint32 U32(const QByteArray& data, qsizetype at) {
    // Two big-endian halves, the high half first.
    return quint32{U16(data, at)} << 16 | U16(data, at + 2);
}

// Writes `value` big-endian, the inverse of U16.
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
    // Hinting is turned off so the original's outlines are not snapped to the pixel grid, which
    // would make them differ from an unhinted subset's.
    font.setHintingPreference(QFont::PreferNoHinting);
    return QRawFont::fromFont(font);
}

// A font's tables held apart from it, so that a test can damage them.
using TableMap = std::map<std::string, QByteArray>;

// The tables a TrueType subset must contain: the first test expects the subset to hold exactly
// these tags, and erasing any one of them makes Subset refuse.
const char* const kOutlineTables[] = {"head", "hhea", "maxp", "loca", "glyf", "hmtx"};

TableMap TablesOf(const QRawFont& font) {
    TableMap tables;
    for (const char* tag : kOutlineTables)
        tables[tag] = font.fontTable(tag);
    // Hinting, mapping and naming tables are copied too, so a face built from the map is whole,
    // and any table a subset lacks was dropped by SubsetFont itself.
    for (const char* tag : {"cvt ", "fpgm", "prep", "cmap", "name", "OS/2", "post"})
        tables[tag] = font.fontTable(tag);
    return tables;
}

// The tables as a face HarfBuzz reads, as the program's faces are read.
HarfBuzzFace FaceOf(const TableMap& tables) {
    // The builder collects the tables; its blob is then a complete font file, which hb_face_create
    // reads as the face at index 0.
    const HarfBuzzFace builder(hb_face_builder_create());
    for (const auto& [tag, data] : tables) {
        const HarfBuzzBlob blob(hb_blob_create(data.constData(), static_cast<unsigned>(data.size()),
                                               HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr));
        // Tags are taken as their four characters, so the trailing space of "cvt " matters.
        hb_face_builder_add_table(builder.get(), hb_tag_from_string(tag.c_str(), 4), blob.get());
    }
    const HarfBuzzBlob file(hb_face_reference_blob(builder.get()));
    return HarfBuzzFace(hb_face_create(file.get(), 0));
}

std::optional<QByteArray> Subset(const TableMap& tables, const std::vector<quint32>& glyphs) {
    return SubsetFont(FaceOf(tables).get(), glyphs);
}

// The tables of a TrueType file by tag, read from its directory.
TableMap TablesOfFile(const QByteArray& file) {
    TableMap tables;
    // The table count is at offset 4; 16-byte directory entries follow the 12-byte offset table,
    // each with its tag first, the table's offset at +8 and its length at +12.
    for (int i = 0; i < U16(file, 4); ++i) {
        const qsizetype entry = 12 + i * 16;
        tables[file.mid(entry, 4).toStdString()] =
            file.mid(U32(file, entry + 8), U32(file, entry + 12));
    }
    return tables;
}

// Where glyph `glyph`'s outline starts in glyf, read straight from the tables.
qsizetype GlyphOffset(const TableMap& tables, quint32 glyph) {
    const QByteArray& loca = tables.at("loca");
    // Offset 50 of head is indexToLocFormat: 1 means 32-bit loca entries; 0 means 16-bit entries
    // holding half the offset, so an entry of 0x0123 gives 0x0246.
    if (U16(tables.at("head"), 50) == 1)
        return U32(loca, glyph * 4);
    return qsizetype{U16(loca, glyph * 2)} * 2;
}

bool IsComposite(const TableMap& tables, quint32 glyph) {
    const qsizetype at = GlyphOffset(tables, glyph);
    // A glyph whose next loca entry equals its own has no outline and counts as simple; otherwise
    // a negative contour count marks a composite.
    return GlyphOffset(tables, glyph + 1) > at &&
           static_cast<qint16>(U16(tables.at("glyf"), at)) < 0;
}

// Where each component's glyph number sits in glyf, for a composite glyph,
// and where the list of components ends.
struct Components {
    std::vector<qsizetype> indexAt;
    qsizetype end = 0;
};

Components ComponentsOf(const TableMap& tables, quint32 glyph) {
    const QByteArray& glyf = tables.at("glyf");
    Components components;
    // Component records begin after the 10-byte glyph header of contour count and bounding box.
    qsizetype at = GlyphOffset(tables, glyph) + 10;
    quint16 flags = 0;
    do {
        flags = U16(glyf, at);
        components.indexAt.push_back(at + 2);
        // Each record is flags and glyph index (4 bytes), then two word arguments if 0x0001 is set
        // or two byte arguments otherwise, then a scale of 2, 4 or 8 bytes for 0x0008, 0x0040 or
        // 0x0080; for example, flags 0x0021 with no scale advance 8 bytes.
        at += 4 + ((flags & 0x0001) ? 4 : 2) + ((flags & 0x0008) ? 2 : 0) +
              ((flags & 0x0040) ? 4 : 0) + ((flags & 0x0080) ? 8 : 0);
    } while (flags & 0x0020);
    // Where instructions would begin, just past the last record.
    components.end = at;
    return components;
}

// All glyphs a composite is built of, through components of components.
void CollectComponents(const TableMap& tables, quint32 glyph, std::set<quint32>& into) {
    // Recursion ends at glyphs that are simple or empty; it runs only on the tables of an intact
    // installed face.
    if (!IsComposite(tables, glyph))
        return;
    for (const qsizetype at : ComponentsOf(tables, glyph).indexAt) {
        const quint32 component = U16(tables.at("glyf"), at);
        into.insert(component);
        CollectComponents(tables, component, into);
    }
}

// The glyph's instructions in bytes: after the contours' end points of a
// simple glyph, after the last component of a composite that says it has some.
qsizetype InstructionBytes(const TableMap& tables, quint32 glyph) {
    const qsizetype at = GlyphOffset(tables, glyph);
    if (GlyphOffset(tables, glyph + 1) == at)
        return 0;
    const QByteArray& glyf = tables.at("glyf");
    const auto contours = static_cast<qint16>(U16(glyf, at));
    if (contours >= 0)
        return U16(glyf, at + 10 + contours * 2);
    const Components components = ComponentsOf(tables, glyph);
    // The last record's flags sit two bytes before its glyph index. Flag 0x0100 means a length
    // word and that many instruction bytes follow the records, hence 2 + length.
    const quint16 lastFlags = U16(glyf, components.indexAt.back() - 2);
    return (lastFlags & 0x0100) ? 2 + U16(glyf, components.end) : 0;
}

std::vector<quint32> GlyphsOf(const QRawFont& font, const QString& text) {
    std::vector<quint32> glyphs;
    // Repeated glyphs are dropped and the order of first appearance is kept, so repeated
    // characters ask for each glyph once.
    for (const quint32 g : font.glyphIndexesForString(text))
        if (std::find(glyphs.begin(), glyphs.end(), g) == glyphs.end())
            glyphs.push_back(g);
    return glyphs;
}

// Each glyph of `glyphs` draws and advances in the subset as in the face,
// under the same number.
void ExpectSameGlyphs(const QRawFont& original, const QByteArray& subset,
                      const std::vector<quint32>& glyphs) {
    // Loaded the way the original was made: same pixel size, no hinting.
    const QRawFont cut(subset, kPixelSize, QFont::PreferNoHinting);
    ASSERT_TRUE(cut.isValid());
    // A single list queries both fonts, since the subset has to keep every glyph under its
    // original number.
    const QList<quint32> list(glyphs.begin(), glyphs.end());
    const QList<QPointF> originalAdvances = original.advancesForGlyphIndexes(list);
    const QList<QPointF> cutAdvances = cut.advancesForGlyphIndexes(list);
    for (qsizetype i = 0; i < list.size(); ++i) {
        SCOPED_TRACE("glyph " + std::to_string(list[i]));
        // QPainterPath equality compares elements one by one, so any change to an outline fails.
        EXPECT_EQ(cut.pathForGlyph(list[i]), original.pathForGlyph(list[i]));
        EXPECT_EQ(cutAdvances[i], originalAdvances[i]);
    }
}

const QString kLatinText = QStringLiteral("Begin x := 'é'; { Åå ŀl Ǻ ñ ç Ä Ö Ü ő ǻ ẞ } end. 0123");

TEST(FontSubset, CutsInstalledFacesToTheirGlyphsUnderTheirNumbers) {
    struct Case {
        const char* family;
        bool bold, italic;
        QString text;
        QString absent;  // characters whose glyphs the subset leaves out
        bool hasComposites;
    };
    const QString cjk = QStringLiteral("程序 清单 打印 中文字体 Begin é");
    const Case cases[] = {
        {"Liberation Serif", false, false, kLatinText, "QWZ", true},
        {"Liberation Serif", true, false, kLatinText, "QWZ", true},
        {"Liberation Serif", false, true, kLatinText, "QWZ", true},
        {"Liberation Sans", false, false, kLatinText, "QWZ", true},
        {"Liberation Sans", true, false, kLatinText, "QWZ", true},
        {"Liberation Sans", false, true, kLatinText, "QWZ", true},
        {"Liberation Mono", false, false, kLatinText, "QWZ", true},
        {"Liberation Mono", true, false, kLatinText, "QWZ", true},
        {"Liberation Mono", false, true, kLatinText, "QWZ", true},
        {"WenQuanYi Micro Hei", false, false, cjk, QStringLiteral("QWZ汉"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        const QRawFont original = InstalledFont(c.family, c.bold, c.italic);
        ASSERT_TRUE(original.isValid());
        // If the family is missing, Qt substitutes another face; checking the name stops the case
        // instead of comparing against the wrong face.
        ASSERT_EQ(original.familyName(), c.family) << "the font is installed";
        EXPECT_EQ(original.weight() >= QFont::Bold, c.bold);
        EXPECT_EQ(original.style() != QFont::StyleNormal, c.italic);
        const TableMap tables = TablesOf(original);

        const std::vector<quint32> asked = GlyphsOf(original, c.text);
        std::set<quint32> components;
        for (const quint32 g : asked)
            CollectComponents(tables, g, components);
        // Each listed face has composites among the text's glyphs, so the component handling is
        // exercised.
        EXPECT_EQ(c.hasComposites, !components.empty());

        const std::optional<QByteArray> subset = SubsetFont(original, asked);
        ASSERT_TRUE(subset);
        std::vector<quint32> drawn = asked;
        drawn.insert(drawn.end(), components.begin(), components.end());
        // Glyph 0, the missing glyph, has to be kept even though the text does not ask for it.
        drawn.push_back(0);
        ExpectSameGlyphs(original, *subset, drawn);

        // What is left out draws nothing, and the file holds the outline
        // tables alone.
        const QRawFont cut(*subset, kPixelSize, QFont::PreferNoHinting);
        for (const quint32 g : GlyphsOf(original, c.absent)) {
            // The absent glyphs have outlines in the original, so an empty path in the subset
            // shows they were left out.
            ASSERT_FALSE(original.pathForGlyph(g).isEmpty());
            EXPECT_TRUE(cut.pathForGlyph(g).isEmpty()) << "glyph " << g;
        }
        std::set<std::string> tags;
        for (const auto& [tag, data] : TablesOfFile(*subset))
            tags.insert(tag);
        EXPECT_EQ(tags,
                  std::set<std::string>(std::begin(kOutlineTables), std::end(kOutlineTables)));
        // As embedded, deflated: little more than the outlines it holds.
        QByteArray outlines;
        // The set counts a glyph that is both asked for and a component only once.
        for (const quint32 g : std::set<quint32>(drawn.begin(), drawn.end())) {
            const qsizetype at = GlyphOffset(tables, g);
            outlines += tables.at("glyf").mid(at, GlyphOffset(tables, g + 1) - at);
        }
        // The subset may exceed the deflated outlines by less than 1024 bytes, which leaves room
        // for the other outline tables and the directory but not for hinting or unasked glyphs.
        EXPECT_LT(qCompress(*subset).size(), qCompress(outlines).size() + 1024);
    }
}

// Hinting moves outlines onto a screen's pixel grid and is often most of a
// glyph's bytes. The subset keeps the outlines and leaves the hinting out:
// no hinting tables, no glyph instructions, composites included.
TEST(FontSubset, LeavesTheHintingOut) {
    for (const char* family : {"Liberation Serif", "Liberation Mono"}) {
        SCOPED_TRACE(family);
        const QRawFont original = InstalledFont(family, false, false);
        const TableMap source = TablesOf(original);
        // Without fpgm the face would have no hinting to leave out, and the test would prove
        // nothing.
        ASSERT_FALSE(source.at("fpgm").isEmpty()) << "a hinted face to begin with";
        std::vector<quint32> glyphs = GlyphsOf(original, kLatinText);
        qsizetype sourceInstructions = 0;
        for (const quint32 g : glyphs)
            sourceInstructions += InstructionBytes(source, g);
        ASSERT_GT(sourceInstructions, 0);

        const std::optional<QByteArray> subset = SubsetFont(original, glyphs);
        ASSERT_TRUE(subset);
        const TableMap cut = TablesOfFile(*subset);
        for (const char* tag : {"cvt ", "fpgm", "prep"})
            EXPECT_EQ(cut.count(tag), 0u) << tag;
        // Offset 4 of maxp is the glyph count; it has to exceed the highest asked glyph, or the
        // asked glyphs could not keep their numbers.
        const quint32 count = U16(cut.at("maxp"), 4);
        ASSERT_GT(count, *std::max_element(glyphs.begin(), glyphs.end()));
        // Every glyph slot is checked, including the empty slots of glyphs not asked for.
        for (quint32 g = 0; g < count; ++g)
            EXPECT_EQ(InstructionBytes(cut, g), 0) << "glyph " << g;
        ExpectSameGlyphs(original, *subset, glyphs);
    }
}

TEST(FontSubset, TheMissingGlyphAloneMakesAWorkingFont) {
    for (const char* family : {"Liberation Serif", "WenQuanYi Micro Hei"}) {
        SCOPED_TRACE(family);
        const QRawFont original = InstalledFont(family, false, false);
        // An empty request and a request for glyph 0 alone both have to give a small font that
        // draws glyph 0.
        for (const std::vector<quint32>& glyphs : {std::vector<quint32>{}, {0}}) {
            const std::optional<QByteArray> subset = SubsetFont(original, glyphs);
            ASSERT_TRUE(subset);
            ExpectSameGlyphs(original, *subset, {0});
            EXPECT_LT(subset->size(), 1000);
        }
    }
}

TEST(FontSubset, RefusesFacesWithoutTrueTypeOutlines) {
    const QRawFont original = InstalledFont("Liberation Serif", false, false);
    // The intact map has to subset, so each failure below is due to the one missing table.
    ASSERT_TRUE(Subset(TablesOf(original), {0, 1}));
    for (const char* missing : kOutlineTables) {
        SCOPED_TRACE(missing);
        TableMap tables = TablesOf(original);
        tables.erase(missing);
        EXPECT_FALSE(Subset(tables, {0, 1}));
    }
    // A default QRawFont holds no face.
    EXPECT_FALSE(SubsetFont(QRawFont(), {0}));
    // PostScript-flavoured OpenType faces, where installed (the benchmark's
    // PostScript tools bring some).
    const QRawFont postScript(
        QStringLiteral("/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf"), 100);
    // The file may not be installed; in that case the check is skipped.
    if (postScript.isValid()) {
        EXPECT_FALSE(SubsetFont(postScript, {0, 1}));
    }
}

TEST(FontSubset, RefusesVariableFaces) {
    TableMap tables = TablesOf(InstalledFont("Liberation Serif", false, false));
    ASSERT_TRUE(Subset(tables, {0}));
    // The axes' header alone: the font is one of many instances.
    tables["fvar"] = QByteArray::fromHex("00010000001000020001001400020006");
    EXPECT_FALSE(Subset(tables, {0}));
}

TEST(FontSubset, RefusesGlyphsTheFaceDoesNotHave) {
    const TableMap tables = TablesOf(InstalledFont("Liberation Serif", false, false));
    const quint32 count = U16(tables.at("maxp"), 4);
    // Glyph numbers run from 0 to count - 1, so count, count + 1000 and the largest quint32 are
    // each out of range, and a single bad number refuses the whole request.
    const std::vector<quint32> cases[] = {{0, count}, {0, 5, count + 1000}, {0, 0xFFFFFFFF}};
    for (const std::vector<quint32>& glyphs : cases)
        EXPECT_FALSE(Subset(tables, glyphs)) << ::testing::PrintToString(glyphs);
    EXPECT_TRUE(Subset(tables, {0, count - 1}));
    EXPECT_TRUE(Subset(tables, {0, 5, 5})) << "a glyph named twice is kept once";
}

// A damaged face gives no subset, or one a reader loads; never a crash, nor
// a read outside the tables (the sanitizer build watches for those).
TEST(FontSubset, CutsDamagedFacesSafely) {
    const QRawFont original = InstalledFont("Liberation Serif", false, false);
    const TableMap intact = TablesOf(original);
    const QList<quint32> accented = original.glyphIndexesForString(QStringLiteral("éÅ"));
    // Both accented glyphs are composites in this face; the damage cases below rewrite their
    // records and loca entries.
    const quint32 eAcute = accented[0], aRing = accented[1];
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
    // With long offsets, each loca entry is 4 bytes at glyph * 4, which setLoca writes as two
    // big-endian halves.
    ASSERT_EQ(U16(intact.at("head"), 50), 1) << "the damage below is written for long offsets";

    struct Case {
        const char* damage;
        std::function<void(TableMap&)> apply;
    };
    const auto setLoca = [](TableMap& t, quint32 glyph, quint32 offset) {
        PutU16(t["loca"], glyph * 4, static_cast<quint16>(offset >> 16));
        PutU16(t["loca"], glyph * 4 + 2, static_cast<quint16>(offset));
    };
    // Moving loca for eAcute + 1 moves where é's outline ends: eAt + 12 leaves the 10-byte header
    // and the first component's flags only, and eAt + 6 is shorter than the header itself.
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
        {"instructions past the outline",
         [&](TableMap& t) {
             // Setting 0x0100 on the last record announces instructions, but the outline then ends
             // one byte past the records, too short for the length word.
             const qsizetype last = eComponents.indexAt.back() - 2;
             PutU16(t["glyf"], last, static_cast<quint16>(U16(t["glyf"], last) | 0x0100));
             setLoca(t, eAcute + 1, static_cast<quint32>(eComponents.end + 1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        TableMap tables = intact;
        c.apply(tables);
        const std::optional<QByteArray> subset = Subset(tables, {0, eAcute, aRing});
        // Refusing is allowed; a subset that is produced has to load and draw.
        if (!subset)
            continue;
        const QRawFont cut(*subset, kPixelSize, QFont::PreferNoHinting);
        ASSERT_TRUE(cut.isValid());
        // The paths are not compared: each glyph only has to be drawn without a fault.
        for (const quint32 g : {0u, eAcute, aRing})
            cut.pathForGlyph(g);
    }
    // Each case damaged a copy, so the intact tables still give a subset.
    EXPECT_TRUE(Subset(intact, {0, eAcute, aRing})) << "the intact face is cut";
}

}  // namespace
