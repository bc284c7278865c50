#include "platform/pdf/pdf_document.h"

#include <cmath>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <zlib.h>
#include <QFile>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "tests/support/pdf_tools.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator knows the bytes in use (its header is not
// always installed with the compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapMeasured = true;
std::size_t LiveHeapBytes() {
    return __sanitizer_get_current_allocated_bytes();
}
#else
constexpr bool kHeapMeasured = false;
std::size_t LiveHeapBytes() {
    return 0;
}
#endif

constexpr double kA4Width = 595;
constexpr double kA4Height = 842;

QRawFont Face(const std::string& path, double pixelSize) {
    return QRawFont(QString::fromStdString(path), pixelSize);
}

// A Liberation face as the printer surface gets it, through the font
// database ("LiberationSerif-Bold": family, then the style).
QRawFont Liberation(const std::string& face, double pixelSize) {
    const auto dash = face.find('-');
    const std::string style = dash == std::string::npos ? "" : face.substr(dash + 1);
    QFont font(QString::fromStdString("Liberation " + face.substr(10, dash - 10)));
    font.setBold(style.find("Bold") != std::string::npos);
    font.setItalic(style.find("Italic") != std::string::npos);
    font.setPixelSize(50);
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(pixelSize);
    return raw;
}

// A device that takes bytes in order and cannot go back, like a pipe.
class SequentialSink : public QIODevice {
  public:
    SequentialSink() { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }
    QByteArray bytes;

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        bytes.append(data, size);
        return size;
    }
};

// One line of glyphs of a font: what both writers draw.
struct GlyphLine {
    QRawFont font;
    std::vector<PdfGlyph> glyphs;
};

// Every character from 0x20 to 0xFF the face has, in words of a few
// characters, in lines; as the renderer places them: every other word one
// character at a time at whole device units, the others at the glyphs'
// natural advances as a text of several characters goes.
std::vector<GlyphLine> Latin1Lines(const QRawFont& font, int& y) {
    std::vector<GlyphLine> lines;
    double x = 300;
    y += static_cast<int>(font.pixelSize() * 1.5);
    lines.push_back({font, {}});
    for (char32_t c = 0x20; c <= 0xFF; ++c) {
        if ((c >= 0x7F && c <= 0xA0) || c == 0xAD || !font.supportsCharacter(c))
            continue;
        const QList<quint32> glyph = font.glyphIndexesForString(QString(QChar(c)));
        const QList<QPointF> advance = font.advancesForGlyphIndexes(glyph);
        if (x > 2100) {
            x = 300;
            y += static_cast<int>(font.pixelSize() * 1.5);
            lines.push_back({font, {}});
        }
        lines.back().glyphs.push_back({glyph[0], x, double(y), c});
        x += c % 10 < 5 ? std::round(advance[0].x()) : advance[0].x();
        // A space every few characters, so the word boxes show each place.
        if (c % 5 == 4)
            x = std::ceil(x + font.pixelSize() / 3);
    }
    return lines;
}

// The lines drawn by Qt's own glyph runs on a 300 dpi PDF writer: the
// places the document writer must give the same glyphs.
void WriteWithQt(const std::string& path, const std::vector<std::vector<GlyphLine>>& pages) {
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        for (const GlyphLine& line : pages[p]) {
            QList<quint32> glyphs;
            QList<QPointF> positions;
            for (const PdfGlyph& g : line.glyphs) {
                glyphs.append(g.glyph);
                positions.append(QPointF(g.x, g.y));
            }
            QGlyphRun run;
            run.setRawFont(line.font);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            painter.drawGlyphRun(QPointF(0, 0), run);
        }
    }
}

void WriteWithDocument(QIODevice& out, const std::vector<std::vector<GlyphLine>>& pages) {
    PdfDocument pdf(out, "glyphs", "test");
    for (const std::vector<GlyphLine>& page : pages) {
        pdf.BeginPage(QSizeF(kA4Width, kA4Height));
        for (const GlyphLine& line : page)
            pdf.DrawGlyphs(pdf.AddFont(line.font), line.font.pixelSize(), line.glyphs);
    }
    pdf.Finish();
}

bool WriteFile(const std::string& path, const std::function<void(PdfDocument&)>& draw,
               const QString& title = "test") {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    PdfDocument pdf(file, title, "qor-print 2.0");
    draw(pdf);
    pdf.Finish();
    return true;
}

// The page contents of a file, inflated and joined.
std::string PageContents(const QByteArray& pdf) {
    std::string contents;
    for (qsizetype at = pdf.indexOf(">>\nstream\n"); at >= 0;
         at = pdf.indexOf(">>\nstream\n", at)) {
        at += 10;
        const qsizetype end = pdf.indexOf("\nendstream", at);
        if (end < 0)
            break;
        std::string inflated(1 << 22, '\0');
        uLongf size = inflated.size();
        if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                       reinterpret_cast<const Bytef*>(pdf.constData() + at),
                       static_cast<uLong>(end - at)) == Z_OK) {
            inflated.resize(size);
            if (inflated.find(" cm\n") != std::string::npos)
                contents += inflated;
        }
        at = end;
    }
    return contents;
}

std::string FontListing(const std::string& path) {
    return RunTool("pdffonts", {path}).output;
}

class PdfDocumentTest : public ::testing::Test {
  protected:
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

    QTemporaryDir dir;
};

const char* const kFaces[] = {
    "LiberationSerif-Regular", "LiberationSerif-Bold", "LiberationSerif-Italic",
    "LiberationSans-Regular",  "LiberationSans-Bold",  "LiberationSans-Italic",
    "LiberationMono-Regular",  "LiberationMono-Bold",  "LiberationMono-Italic",
};

TEST_F(PdfDocumentTest, GlyphsLandWhereQtsGlyphRunsPutThem) {
    std::vector<std::vector<GlyphLine>> pages;
    for (const double size : {33.0, 42.0, 25.0, 29.5}) {
        int y = 0;
        pages.emplace_back();
        for (const char* face : kFaces) {
            const QRawFont font = Liberation(face, size);
            ASSERT_TRUE(font.familyName().startsWith("Liberation")) << face;
            for (GlyphLine& line : Latin1Lines(font, y))
                pages.back().push_back(std::move(line));
        }
        ASSERT_LT(y, 3400);
    }
    const std::string reference = Path("qt.pdf");
    const std::string written = Path("written.pdf");
    WriteWithQt(reference, pages);
    QFile file(QString::fromStdString(written));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    WriteWithDocument(file, pages);
    file.close();

    ExpectSameWords(reference, written, 1000);
    for (int page = 1; page <= static_cast<int>(pages.size()); ++page) {
        SCOPED_TRACE(page);
        const QImage qt = RenderPdfPage(reference, page, 300);
        const QImage ours = RenderPdfPage(written, page, 300);
        ASSERT_FALSE(qt.isNull());
        const int ink = InkedPixels(qt, qt.rect());
        EXPECT_GT(ink, 100000);
        EXPECT_NEAR(InkedPixels(ours, ours.rect()), ink, ink / 100);
        // Qt embeds outlines of its own making, here and there a font unit
        // off the face's ('&' of the regular face reaches to y -21 rather
        // than -20); the document writer embeds the face's own. With the
        // reader's rasteriser snapping glyphs to fractions of a pixel, some
        // edges then fall a pixel apart. The places are the same (the word
        // boxes above): this compares shapes, within a pixel. A wrong glyph
        // throughout, or glyphs a few units off, fail it.
        EXPECT_LT(PixelsApart(qt, ours, 64, 1), ink / 50);
        EXPECT_LT(PixelsApart(ours, qt, 64, 1), ink / 50);
    }
}

// Each character a word of its own, large: a box's width is the glyph's
// width in the font, so a width one thousandth of an em off shows (0.024
// point at this size).
TEST_F(PdfDocumentTest, EveryGlyphIsAsWideAsInQtsFile) {
    constexpr double size = 100;
    std::vector<std::vector<GlyphLine>> pages;
    for (const char* face : kFaces) {
        const QRawFont font = Liberation(face, size);
        pages.push_back({GlyphLine{font, {}}});
        double x = 100;
        double y = 200;
        for (char32_t c = 0x21; c <= 0xFF; ++c) {
            if ((c >= 0x7F && c <= 0xA0) || c == 0xAD || !font.supportsCharacter(c))
                continue;
            const QList<quint32> glyph = font.glyphIndexesForString(QString(QChar(c)));
            const double advance = font.advancesForGlyphIndexes(glyph)[0].x();
            if (x + advance > 2380) {
                x = 100;
                y += 200;
                pages.back().push_back(GlyphLine{font, {}});
            }
            pages.back().back().glyphs.push_back({glyph[0], x, y, c});
            x += std::ceil(advance) + 60;
        }
        ASSERT_LT(y, 3450) << face;
    }
    const std::string reference = Path("qt-widths.pdf");
    const std::string written = Path("widths.pdf");
    WriteWithQt(reference, pages);
    QFile file(QString::fromStdString(written));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    WriteWithDocument(file, pages);
    file.close();
    ExpectSameWords(reference, written, 1200);
}

// A fixed-pitch face's advance is a hair over its width in whole
// thousandths of an em (Liberation Mono: 1229/2048 against 600/1000). Words
// of such glyphs, each drawn as one run at its natural advances as the
// surface draws a text, are spaced by that hair instead of a move before
// every glyph, and still land where Qt puts them; a proportional word after
// them on the same page is not spaced.
TEST_F(PdfDocumentTest, FixedPitchWordsAreSpacedRatherThanMovedGlyphByGlyph) {
    const QRawFont serif = Liberation("LiberationSerif-Regular", 42);
    std::vector<std::vector<GlyphLine>> pages(1);
    std::vector<std::vector<PdfGlyph>> runs;  // as the document gets them
    std::vector<QRawFont> runFonts;
    int monoWords = 0;
    double y = 100;
    for (const double size : {25.0, 29.5, 33.0, 42.0, 100.0}) {
        const QRawFont mono = Liberation("LiberationMono-Regular", size);
        ASSERT_TRUE(mono.familyName().startsWith("Liberation")) << size;
        for (int line = 0; line < 3; ++line) {
            y += size * 1.5;
            double x = 300;
            for (const QString word : {"procedure", "Write(x:", "0123456789;", "end."}) {
                const QList<quint32> glyphs = mono.glyphIndexesForString(word);
                const QList<QPointF> advances = mono.advancesForGlyphIndexes(glyphs);
                std::vector<PdfGlyph> run;
                for (qsizetype i = 0; i < glyphs.size(); ++i) {
                    run.push_back({glyphs[i], x, y, word[i].unicode()});
                    x += advances[i].x();
                }
                // The next word starts at a whole unit, as the text channel places it.
                x = std::ceil(x + size * 0.6);
                pages[0].push_back({mono, run});
                runs.push_back(run);
                runFonts.push_back(mono);
                ++monoWords;
            }
            // A word of a proportional face, a character at a time.
            y += 60;
            double sx = 300;
            for (const QChar c : QString("Begin")) {
                const QList<quint32> glyph = serif.glyphIndexesForString(QString(c));
                const std::vector<PdfGlyph> one = {{glyph[0], sx, y, c.unicode()}};
                pages[0].push_back({serif, one});
                runs.push_back(one);
                runFonts.push_back(serif);
                sx = std::round(sx + serif.advancesForGlyphIndexes(glyph)[0].x());
            }
        }
    }
    ASSERT_LT(y, 3400);
    const std::string reference = Path("qt-mono.pdf");
    const std::string written = Path("mono.pdf");
    WriteWithQt(reference, pages);
    SequentialSink sink;
    {
        PdfDocument pdf(sink, "mono", "test");
        pdf.BeginPage(QSizeF(kA4Width, kA4Height));
        for (std::size_t i = 0; i < runs.size(); ++i)
            pdf.DrawGlyphs(pdf.AddFont(runFonts[i]), runFonts[i].pixelSize(), runs[i]);
        pdf.Finish();
    }
    QFile file(QString::fromStdString(written));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(sink.bytes);
    file.close();
    ExpectSameWords(reference, written, 70);

    const std::string contents = PageContents(sink.bytes);
    EXPECT_NE(contents.find(" Tc\n"), std::string::npos);
    // At most one move a word (to its whole-unit start); glyph by glyph
    // there would be seven or more.
    std::size_t moves = 0;
    const std::regex move(">-?[0-9.]+<");
    const std::regex monoLines(R"(/F0 [0-9.]+ Tf\n(?:[-0-9.]+ Tc\n)?([^/]*))");
    for (std::sregex_iterator m(contents.begin(), contents.end(), monoLines), end; m != end; ++m) {
        const std::string lines = (*m)[1];
        moves += static_cast<std::size_t>(std::distance(
            std::sregex_iterator(lines.begin(), lines.end(), move), std::sregex_iterator()));
    }
    EXPECT_LE(moves, static_cast<std::size_t>(monoWords));
}

// Places between sixty-fourths of a unit are cut down to them, as Qt cuts
// them: the word boxes agree to a ten-thousandth of a point.
TEST_F(PdfDocumentTest, PlacesOffTheGridAreCutDownAsQtCutsThem) {
    const QRawFont font = Liberation("LiberationSans-Regular", 42);
    const quint32 glyph = font.glyphIndexesForString("W")[0];
    std::vector<PdfGlyph> glyphs;
    double y = 300.3;
    for (const double x : {310.3, 420.01, 530.992, 640.9921, 750.0156, 860.5}) {
        glyphs.push_back({glyph, x, y, U'W'});
        y += 100.0078;
    }
    const std::vector<std::vector<GlyphLine>> pages = {{GlyphLine{font, glyphs}}};
    const std::string reference = Path("qt-grid.pdf");
    const std::string written = Path("grid.pdf");
    WriteWithQt(reference, pages);
    QFile file(QString::fromStdString(written));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    WriteWithDocument(file, pages);
    file.close();
    const std::vector<PdfWord> expected = PdfWords(reference);
    const std::vector<PdfWord> actual = PdfWords(written);
    ASSERT_EQ(expected.size(), glyphs.size());
    ASSERT_EQ(actual.size(), glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(actual[i].box[k], expected[i].box[k], 0.0001) << i << ' ' << k;
}

TEST_F(PdfDocumentTest, FontsAreTaggedCidSubsetsThatCopyAsTheirText) {
    const std::string path = Path("fonts.pdf");
    const QString text = QString::fromUtf8("Grüße, Ærø à la carte: ÿ÷ß");
    ASSERT_TRUE(WriteFile(path, [&](PdfDocument& pdf) {
        pdf.BeginPage(QSizeF(kA4Width, kA4Height));
        int y = 300;
        for (const char* face :
             {"LiberationSerif-Bold", "LiberationSans-Italic", "LiberationMono-Regular"}) {
            const QRawFont font = Liberation(face, 33);
            std::vector<PdfGlyph> glyphs;
            double x = 300;
            const QList<quint32> indexes = font.glyphIndexesForString(text);
            const QList<QPointF> advances = font.advancesForGlyphIndexes(indexes);
            for (qsizetype i = 0; i < indexes.size(); ++i) {
                glyphs.push_back({indexes[i], x, double(y), text[i].unicode()});
                x += advances[i].x();
            }
            pdf.DrawGlyphs(pdf.AddFont(font), 33, glyphs);
            y += 60;
        }
    }));
    const std::string listing = FontListing(path);
    const std::vector<PdfFont> fonts = PdfFonts(path);
    ASSERT_EQ(fonts.size(), 3u) << listing;
    const std::string names[] = {"LiberationSerif-Bold", "LiberationSans-Italic", "LiberationMono"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        bool found = false;
        for (const PdfFont& f : fonts)
            found = found || (f.name == name && f.embedded && f.subset);
        EXPECT_TRUE(found) << listing;
    }
    // Each line: the name, "CID TrueType", "Identity-H", emb, sub, uni.
    std::istringstream lines(listing);
    std::string line;
    std::vector<std::string> tags;
    int fontLines = 0;
    while (std::getline(lines, line)) {
        if (line.find('+') == std::string::npos)
            continue;
        ++fontLines;
        EXPECT_NE(line.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos)
            << line;
        const std::string tag = line.substr(0, line.find('+'));
        EXPECT_TRUE(std::regex_match(tag, std::regex("[A-Z]{6}"))) << tag;
        EXPECT_EQ(std::count(tags.begin(), tags.end(), tag), 0) << tag;
        tags.push_back(tag);
    }
    EXPECT_EQ(fontLines, 3);
    const QString copied = QString::fromStdString(PdfText(path)).simplified();
    EXPECT_EQ(copied, QString(text + ' ' + text + ' ' + text).simplified());
}

TEST_F(PdfDocumentTest, OneFaceAtTwoSizesIsOneFont) {
    const std::string path = Path("sizes.pdf");
    ASSERT_TRUE(WriteFile(path, [&](PdfDocument& pdf) {
        pdf.BeginPage(QSizeF(kA4Width, kA4Height));
        const QRawFont small = Liberation("LiberationSerif-Regular", 25);
        const QRawFont large = Liberation("LiberationSerif-Regular", 50);
        const int font = pdf.AddFont(small);
        EXPECT_EQ(pdf.AddFont(large), font);
        EXPECT_NE(pdf.AddFont(Liberation("LiberationSerif-Bold", 25)), font);
        const PdfGlyph a{small.glyphIndexesForString("a")[0], 300, 300, U'a'};
        const PdfGlyph b{small.glyphIndexesForString("b")[0], 300, 400, U'b'};
        pdf.DrawGlyphs(font, 25, {&a, 1});
        pdf.DrawGlyphs(font, 50, {&b, 1});
    }));
    EXPECT_EQ(PdfFonts(path).size(), 1u) << FontListing(path);
    EXPECT_EQ(QString::fromStdString(PdfText(path)).simplified(), "a b");
}

TEST_F(PdfDocumentTest, ACharacterBeyondSixteenBitsCopies) {
    // Liberation has no such character; DejaVu's mathematical face, where
    // installed, has the mathematical letters.
    const QRawFont font = Face("/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf", 33);
    const char32_t letter = 0x1D400;  // mathematical bold capital A
    if (!font.isValid() || !font.supportsCharacter(letter))
        GTEST_SKIP() << "no installed font has a character above U+FFFF";
    const std::string path = Path("astral.pdf");
    ASSERT_TRUE(WriteFile(path, [&](PdfDocument& pdf) {
        pdf.BeginPage(QSizeF(kA4Width, kA4Height));
        const QList<quint32> glyphs =
            font.glyphIndexesForString(QString::fromUcs4(&letter, 1) + "x");
        ASSERT_EQ(glyphs.size(), 2);
        const PdfGlyph shown[] = {{glyphs[0], 300, 300, letter}, {glyphs[1], 340, 300, U'x'}};
        pdf.DrawGlyphs(pdf.AddFont(font), 33, shown);
    }));
    EXPECT_EQ(QString::fromStdString(PdfText(path)).trimmed(), QString::fromUcs4(&letter, 1) + "x");
}

TEST_F(PdfDocumentTest, OutlinesDashesLinesAndTheClipAreDrawnWhereGiven) {
    const std::string path = Path("lines.pdf");
    const double dashes[] = {12, 8};
    const QRawFont font = Liberation("LiberationSans-Bold", 100);
    ASSERT_TRUE(WriteFile(path, [&](PdfDocument& pdf) {
        pdf.BeginPage(QSizeF(kA4Width, kA4Height));
        pdf.StrokeRect(QRectF(300, 300, 1000, 200), PdfPen{});
        pdf.StrokeRect(QRectF(300, 700, 1000, 200), PdfPen{1, false, dashes});
        pdf.StrokeLine(QPointF(300, 1100.5), QPointF(1300, 1100.5), PdfPen{4, false, {}});
        // Under the clip only the part of the glyphs and the line inside it shows.
        pdf.SetClip(QRectF(300, 1300, 400, 200));
        std::vector<PdfGlyph> row;
        const quint32 block = font.glyphIndexesForString("M")[0];
        for (int x = 200; x < 900; x += 80)
            row.push_back({block, double(x), 1450, U'M'});
        pdf.DrawGlyphs(pdf.AddFont(font), 100, row);
        pdf.StrokeLine(QPointF(100, 1400), QPointF(1000, 1400), PdfPen{6, false, {}});
        pdf.ResetClip();
        pdf.StrokeLine(QPointF(100, 1600), QPointF(1000, 1600), PdfPen{6, false, {}});
    }));
    const QImage page = RenderPdfPage(path, 1, 300);
    ASSERT_FALSE(page.isNull());
    ASSERT_EQ(page.width(), 2480);
    // Solid outline: every unit of its four sides is inked, nothing inside.
    EXPECT_EQ(InkedPixels(page, QRect(310, 299, 980, 3)), 980);
    EXPECT_EQ(InkedPixels(page, QRect(310, 499, 980, 3)), 980);
    EXPECT_EQ(InkedPixels(page, QRect(299, 310, 3, 180)), 180);
    EXPECT_EQ(InkedPixels(page, QRect(1299, 310, 3, 180)), 180);
    EXPECT_EQ(InkedPixels(page, QRect(305, 305, 990, 190)), 0);
    // Dashed outline: 12 on, 8 off along the top, starting at its corner.
    int on = 0;
    for (int x = 300; x < 1300; ++x) {
        const bool inked = InkedPixels(page, QRect(x, 699, 1, 3)) > 0;
        on += inked;
        const int phase = (x - 300) % 20;
        if (phase > 0 && phase < 11) {
            EXPECT_TRUE(inked) << x;
        } else if (phase > 12 && phase < 19) {
            EXPECT_FALSE(inked) << x;
        }
    }
    EXPECT_NEAR(on, 600, 60);
    // The 4-unit line, flat ends: from 1098.5 to 1102.5, 300 to 1300.
    EXPECT_EQ(InkedPixels(page, QRect(301, 1099, 998, 3)), 998 * 3);
    EXPECT_EQ(InkedPixels(page, QRect(301, 1094, 998, 3)), 0);
    EXPECT_EQ(InkedPixels(page, QRect(280, 1099, 15, 3)), 0);
    // The clip.
    EXPECT_GT(InkedPixels(page, QRect(300, 1380, 400, 70)), 5000);
    EXPECT_EQ(InkedPixels(page, QRect(100, 1300, 195, 200)), 0);
    EXPECT_EQ(InkedPixels(page, QRect(705, 1300, 400, 200)), 0);
    EXPECT_EQ(InkedPixels(page, QRect(300, 1250, 400, 45)), 0);
    // After the clip is reset everything shows again.
    EXPECT_EQ(InkedPixels(page, QRect(100, 1599, 900, 3)), 900 * 3);
}

TEST_F(PdfDocumentTest, TheFileHoldsTogetherOnADeviceThatCannotSeek) {
    SequentialSink sink;
    {
        PdfDocument pdf(sink, QString::fromUtf8("Übersicht (1)"), "qor-print 2.0");
        const QRawFont font = Liberation("LiberationSerif-Regular", 33);
        const int number = pdf.AddFont(font);
        // Pages take the first page's size from the page tree; the last,
        // on Letter, says its own.
        for (int page = 0; page < 3; ++page) {
            pdf.BeginPage(page < 2 ? QSizeF(kA4Width, kA4Height) : QSizeF(612, 792));
            const PdfGlyph g{font.glyphIndexesForString("x")[0], 300, 300, U'x'};
            pdf.DrawGlyphs(number, 33, {&g, 1});
        }
        pdf.Finish();
    }
    const QByteArray& pdf = sink.bytes;
    ASSERT_TRUE(pdf.startsWith("%PDF-1.4\n"));
    ASSERT_TRUE(pdf.endsWith("%%EOF\n"));
    // Every cross reference points at its object.
    const qsizetype start = pdf.lastIndexOf("startxref\n");
    ASSERT_GT(start, 0);
    const qsizetype xref = pdf.mid(start + 10).split('\n')[0].toLongLong();
    ASSERT_EQ(pdf.mid(xref, 5), "xref\n");
    std::istringstream table(pdf.mid(xref + 5).toStdString());
    int first = -1, count = 0;
    table >> first >> count;
    ASSERT_EQ(first, 0);
    ASSERT_GT(count, 10);
    std::string offset, generation, kind;
    table >> offset >> generation >> kind;
    EXPECT_EQ(kind, "f");
    for (int number = 1; number < count; ++number) {
        table >> offset >> generation >> kind;
        ASSERT_EQ(offset.size(), 10u);
        EXPECT_EQ(kind, "n");
        const QByteArray object = QByteArray::number(number) + " 0 obj";
        EXPECT_EQ(pdf.mid(std::stoll(offset), object.size()), object) << number;
    }
    EXPECT_NE(pdf.indexOf("/Size " + QByteArray::number(count)), -1);

    const QString path = dir.filePath("sequential.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    EXPECT_EQ(PdfPageCount(path.toStdString()), 3);
    const std::string info = RunTool("pdfinfo", {path.toStdString()}).output;
    EXPECT_NE(info.find("Title:           Übersicht (1)"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         qor-print 2.0"), std::string::npos) << info;
    EXPECT_NE(info.find("Producer:        qor-print 2.0"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info;
    const std::string sizes = RunTool("pdfinfo", {"-f", "1", "-l", "3", path.toStdString()}).output;
    EXPECT_NE(sizes.find("Page    2 size:  595 x 842 pts (A4)"), std::string::npos) << sizes;
    EXPECT_NE(sizes.find("Page    3 size:  612 x 792 pts (letter)"), std::string::npos) << sizes;
    EXPECT_EQ(PdfText(path.toStdString(), 2).find('x'), 0u);
}

// Calls that cannot draw anything draw nothing and leave the file whole:
// glyphs outside a page, of a font never added, at no size or nowhere, and
// anything after the end.
TEST_F(PdfDocumentTest, CallsThatDrawNothingLeaveAWholeFile) {
    const std::string path = Path("odd.pdf");
    const QRawFont font = Liberation("LiberationSans-Regular", 33);
    const quint32 x = font.glyphIndexesForString("x")[0];
    const double nowhere = std::nan("");
    ASSERT_TRUE(WriteFile(path, [&](PdfDocument& pdf) {
        const int number = pdf.AddFont(font);
        const PdfGlyph before{x, 300, 300, U'b'};
        pdf.DrawGlyphs(number, 33, {&before, 1});
        pdf.StrokeRect(QRectF(0, 0, 100, 100), PdfPen{});
        pdf.BeginPage(QSizeF(kA4Width, kA4Height));
        const PdfGlyph odd[] = {
            {x, nowhere, 300, U'n'}, {x, 300, 1e300, U'f'}, {x, 300, 300, U'k'}};
        pdf.DrawGlyphs(number + 1, 33, odd);
        pdf.DrawGlyphs(-1, 33, odd);
        pdf.DrawGlyphs(number, 0, odd);
        pdf.DrawGlyphs(number, nowhere, odd);
        pdf.DrawGlyphs(number, 33, odd);
        pdf.DrawGlyphs(number, 33, {});
        pdf.Finish();
        pdf.BeginPage(QSizeF(kA4Width, kA4Height));
        pdf.DrawGlyphs(number, 33, odd);
        pdf.EndPage();
    }));
    EXPECT_EQ(PdfPageCount(path), 1);
    EXPECT_EQ(QString::fromStdString(PdfText(path)).trimmed(), "k");
}

// A font whose text shows only the missing-character glyph is still a font
// of the file: the page refers to it.
TEST_F(PdfDocumentTest, AFontShowingOnlyTheMissingGlyphIsWritten) {
    const std::string path = Path("missing.pdf");
    const QRawFont font = Liberation("LiberationSerif-Regular", 33);
    ASSERT_TRUE(WriteFile(path, [&](PdfDocument& pdf) {
        pdf.BeginPage(QSizeF(kA4Width, kA4Height));
        const PdfGlyph missing[] = {{0, 300, 300, 0x4E00}, {99999, 330, 300, 0x4E01}};
        pdf.DrawGlyphs(pdf.AddFont(font), 33, missing);
    }));
    const std::vector<PdfFont> fonts = PdfFonts(path);
    ASSERT_EQ(fonts.size(), 1u) << FontListing(path);
    EXPECT_TRUE(fonts[0].embedded);
    EXPECT_FALSE(RenderPdfPage(path, 1, 300).isNull());
    // The missing-character glyph copies as each character it stands for.
    EXPECT_EQ(QString::fromStdString(PdfText(path)).trimmed(), QStringLiteral("\u4E00\u4E01"));
}

TEST_F(PdfDocumentTest, ManyPagesStayValidAndTheWriterDoesNotGrowPerPage) {
    const std::string path = Path("many.pdf");
    const QRawFont font = Liberation("LiberationMono-Regular", 33);
    const QString text = "begin writeln(x); end;";
    const QList<quint32> indexes = font.glyphIndexesForString(text);
    std::vector<PdfGlyph> line;
    for (qsizetype i = 0; i < indexes.size(); ++i)
        line.push_back({indexes[i], 300.0 + 20 * static_cast<double>(i), 0, text[i].unicode()});
    std::size_t afterFew = 0;
    std::size_t afterMany = 0;
    const int few = 200;
    const int many = 1200;
    ASSERT_TRUE(WriteFile(path, [&](PdfDocument& pdf) {
        const int number = pdf.AddFont(font);
        for (int page = 0; page < many; ++page) {
            pdf.BeginPage(QSizeF(kA4Width, kA4Height));
            for (int y = 100; y < 3400; y += 50) {
                for (PdfGlyph& g : line)
                    g.y = y;
                pdf.DrawGlyphs(number, 33, line);
            }
            pdf.StrokeRect(QRectF(300, 75, 2099, 2999), PdfPen{});
            pdf.EndPage();
            if (page + 1 == few)
                afterFew = LiveHeapBytes();
            if (page + 1 == many)
                afterMany = LiveHeapBytes();
        }
    }));
    EXPECT_EQ(PdfPageCount(path), many);
    EXPECT_NE(PdfText(path, many).find("begin"), std::string::npos);
    if (!kHeapMeasured)
        GTEST_SKIP() << "live heap size is measured in the sanitizer build only";
    // A page leaves behind only its place in the cross references and the
    // page tree: a few numbers, not its content.
    const double perPage = (double(afterMany) - double(afterFew)) / (many - few);
    EXPECT_LT(perPage, 100) << afterFew << " -> " << afterMany;
}

TEST_F(PdfDocumentTest, FacesOfACollectionAreEmbedded) {
    QFont wanted("WenQuanYi Micro Hei");
    wanted.setPixelSize(33);
    const QRawFont font = QRawFont::fromFont(wanted);
    ASSERT_EQ(font.familyName(), "WenQuanYi Micro Hei");
    const std::string path = Path("collection.pdf");
    const QString text = QString::fromUtf8("文字abc");
    ASSERT_TRUE(WriteFile(path, [&](PdfDocument& pdf) {
        pdf.BeginPage(QSizeF(kA4Width, kA4Height));
        const QList<quint32> indexes = font.glyphIndexesForString(text);
        const QList<QPointF> advances = font.advancesForGlyphIndexes(indexes);
        std::vector<PdfGlyph> glyphs;
        double x = 300;
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            glyphs.push_back({indexes[i], x, 300, text[i].unicode()});
            x += advances[i].x();
        }
        pdf.DrawGlyphs(pdf.AddFont(font), 33, glyphs);
    }));
    const std::vector<PdfFont> fonts = PdfFonts(path);
    ASSERT_EQ(fonts.size(), 1u) << FontListing(path);
    EXPECT_TRUE(fonts[0].embedded);
    EXPECT_TRUE(fonts[0].subset);
    EXPECT_EQ(QString::fromStdString(PdfText(path)).trimmed(), text);
}

TEST_F(PdfDocumentTest, FacesWithoutTrueTypeOutlinesAreDrawnAsFilledOutlines) {
    // PostScript-flavoured OpenType faces, where installed (the benchmark's
    // PostScript tools bring some).
    const QRawFont font = Face("/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf", 100);
    if (!font.isValid())
        GTEST_SKIP() << "no font with PostScript outlines installed";
    ASSERT_TRUE(font.fontTable("glyf").isEmpty());
    const std::string outlined = Path("outlined.pdf");
    const std::string reference = Path("reference.pdf");
    const QList<quint32> indexes = font.glyphIndexesForString("HOW");
    std::vector<PdfGlyph> glyphs;
    for (qsizetype i = 0; i < indexes.size(); ++i)
        glyphs.push_back({indexes[i], 300.0 + 90 * static_cast<double>(i), 400, U'H'});
    ASSERT_TRUE(WriteFile(outlined, [&](PdfDocument& pdf) {
        pdf.BeginPage(QSizeF(kA4Width, kA4Height));
        pdf.DrawGlyphs(pdf.AddFont(font), 100, glyphs);
    }));
    WriteWithQt(reference, {{GlyphLine{font, glyphs}}});
    EXPECT_TRUE(PdfFonts(outlined).empty()) << FontListing(outlined);
    const QImage ours = RenderPdfPage(outlined, 1, 300);
    const QImage qt = RenderPdfPage(reference, 1, 300);
    ASSERT_FALSE(ours.isNull());
    ASSERT_FALSE(qt.isNull());
    const QRect word(280, 280, 400, 160);
    EXPECT_GT(InkedPixels(ours, word), 2000);
    // The same shapes in the same places, edges aside.
    EXPECT_LT(PixelsApart(ours, qt, 64), InkedPixels(qt, word) / 20);
}

}  // namespace
