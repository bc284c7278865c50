#include "platform/print/pdf_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <QCoreApplication>
#include <QFileInfo>
#include <QPageLayout>

#include "platform/base/errors.h"
#include "platform/base/print_error_codes.h"
#include "platform/base/user_name.h"
#include "platform/fonts/printer_fonts.h"
#include "platform/print/checked_output.h"
#include "platform/print/shaped_text.h"

namespace {

// How far Qt leans a face without italics that stands in for an italic one.
constexpr double SyntheticSlant = 0.3;

// Control characters have no glyph of their own and letters of scripts the
// font lacks come from another installed font: Qt's shaping decides how
// these look, as it does for drawText.
bool NeedsShaping(const QRawFont& raw, const QString& text) {
    const QList<uint> codes = text.toUcs4();
    return std::any_of(codes.begin(), codes.end(), [&raw](uint c) {
        return c < 0x20 || c == 0x7F || (c >= 0x80 && !raw.supportsCharacter(c));
    });
}

// Whether a face stands upright by its own tables (the raw font reports the
// style asked for, not the face's): no italic bit in head's style, no angle
// in post.
bool IsUpright(const QRawFont& face) {
    const QByteArray head = face.fontTable("head");
    const QByteArray post = face.fontTable("post");
    const auto byte = [](const QByteArray& table, qsizetype at) {
        return static_cast<unsigned char>(table[at]);
    };
    const bool italicStyle = head.size() >= 46 && (byte(head, 45) & 0x02) != 0;
    const bool angled =
        post.size() >= 8 && (byte(post, 4) | byte(post, 5) | byte(post, 6) | byte(post, 7)) != 0;
    return !italicStyle && !angled;
}

// A tab is one character of the font, drawn and measured as a space: Qt
// would otherwise move it to a tab stop far to the right.
QString SurfaceText(const std::string& text) {
    QString decoded = QString::fromStdString(text);
    decoded.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return decoded;
}

// The one character of a UTF-8 text when it is below 256, the characters the
// fonts keep a table of.
std::optional<char32_t> SingleLatin1(const std::string& text) {
    const auto b0 = static_cast<unsigned char>(text[0]);
    if (text.size() == 1 && b0 < 0x80)
        return b0;
    if (text.size() != 2 || (b0 & 0xE0) != 0xC0)
        return std::nullopt;
    const auto b1 = static_cast<unsigned char>(text[1]);
    const char32_t code = ((b0 & 0x1Fu) << 6) | (b1 & 0x3Fu);
    if ((b1 & 0xC0) != 0x80 || code < 0x80 || code > 0xFF)
        return std::nullopt;
    return code;
}

// The character of `text` at `at` when it is below 256, and `at` moved past
// it; nothing for any other.
std::optional<char32_t> NextLatin1(const std::string& text, std::size_t& at) {
    const auto b0 = static_cast<unsigned char>(text[at]);
    if (b0 < 0x80) {
        ++at;
        return b0;
    }
    if (at + 1 >= text.size())
        return std::nullopt;
    const std::optional<char32_t> two = SingleLatin1(text.substr(at, 2));
    if (two)
        at += 2;
    return two;
}

}  // namespace

PdfPrinterSurface::PdfPrinterSurface(const PageGeometry& page) : page_(page), fonts_(measuring_) {
    measuring_.setResolution(DeviceUnitsPerInch);
}

// Destinations finish in their own destructors.
PdfPrinterSurface::~PdfPrinterSurface() = default;

void PdfPrinterSurface::SetPage(const PageGeometry& page) {
    page_ = page;
}

int PdfPrinterSurface::DocumentFont(const FontCache::Entry& font) {
    // Most texts are in the font of the text before them.
    if (font.id == lastFont_.first)
        return lastFont_.second;
    auto known = documentFonts_.find(font.id);
    if (known == documentFonts_.end())
        known = documentFonts_.emplace(font.id, document_->AddFont(font.raw)).first;
    lastFont_ = *known;
    return known->second;
}

int PdfPrinterSurface::DocumentFont(const QRawFont& font) {
    const QString key = font.familyName() + u'/' + font.styleName() + u'/' +
                        QString::number(font.weight()) + u'/' +
                        QString::number(static_cast<int>(font.style()));
    const auto known = otherFonts_.find(key);
    if (known != otherFonts_.end())
        return known->second;
    const int number = document_->AddFont(font);
    otherFonts_.emplace(key, number);
    return number;
}

void PdfPrinterSurface::TextOut(int x, int y, const std::string& text) {
    RequirePrinting();
    if (text.empty())
        return;
    FontCache::Entry& font = Current();
    const bool underlined = (font_.style & StyleUnderline) != 0;
    const int left = x + page_.origin.x();
    // The surface's position is the top left of the text; glyphs sit on the baseline.
    const int baseline = y + font.ascent + page_.origin.y();
    // The renderer draws one character at a time: its glyph comes from the table.
    if (glyphRuns_ && DrawFromTable(font, left, baseline, text))
        return;
    const QString decoded = SurfaceText(text);
    if (!glyphRuns_ || NeedsShaping(font.raw, decoded)) {
        DrawShaped(font, left, baseline, decoded);
        return;
    }
    // The glyphs follow their natural advances, as drawText would place them;
    // the text itself starts exactly at x.
    const QList<quint32> glyphs = font.raw.glyphIndexesForString(decoded);
    const QList<QPointF> advances = font.raw.advancesForGlyphIndexes(glyphs);
    const QList<uint> codes = decoded.toUcs4();
    const bool oneGlyphEach = codes.size() == glyphs.size();
    std::vector<PdfGlyph> placed;
    placed.reserve(static_cast<std::size_t>(glyphs.size()));
    double pen = left;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        placed.push_back({glyphs[i], pen, double(baseline), oneGlyphEach ? codes[i] : 0});
        pen += advances[i].x();
    }
    document_->DrawGlyphs(DocumentFont(font), font.raw.pixelSize(), placed);
    if (underlined)
        AddUnderline(font, left, baseline, pen - left);
}

// A text of characters below 256 that all have glyphs of their own (a
// character of the renderer, a line number, a heading) is drawn from the
// table: each glyph at the natural advance of the ones before it, as drawText
// places them. False, with nothing drawn, for any other text.
bool PdfPrinterSurface::DrawFromTable(FontCache::Entry& font, int left, int baseline,
                                      const std::string& text) {
    std::vector<PdfGlyph>& placed = tableGlyphs_;
    placed.clear();
    double pen = left;
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<char32_t> code = NextLatin1(text, at);
        if (!code)
            return false;
        const FontCache::Character& c = font.Measure(*code);
        if (!c.placeable)
            return false;
        placed.push_back({c.glyph, pen, double(baseline), *code == U'\t' ? U' ' : *code});
        pen += c.advance;
    }
    document_->DrawGlyphs(DocumentFont(font), font.raw.pixelSize(), placed);
    if ((font_.style & StyleUnderline) != 0)
        AddUnderline(font, left, baseline, pen - left);
    return true;
}

// The width of a text that DrawFromTable draws: its glyphs' advances added
// up and rounded, as Qt measures a text. Line numbers, headers and the words
// at a row's end are measured this way, without shaping.
std::optional<int> PdfPrinterSurface::TableWidth(FontCache::Entry& font, const std::string& text) {
    double advance = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<char32_t> code = NextLatin1(text, at);
        if (!code)
            return std::nullopt;
        const FontCache::Character& c = font.Measure(*code);
        if (!c.placeable)
            return std::nullopt;
        advance += c.advance;
    }
    return static_cast<int>(std::floor(advance + 0.5));
}

// A character no installed font has prints as the body font's missing-glyph
// box and copies as itself; the characters around it are shaped as usual.
void PdfPrinterSurface::DrawShaped(FontCache::Entry& font, int x, int y, const QString& text) {
    double pen = x;
    QString part;
    for (const char32_t code : text.toUcs4()) {
        if (!HasNoFont(font, code)) {
            part.append(QString::fromUcs4(&code, 1));
            continue;
        }
        pen += DrawShapedPart(font, pen, y, part);
        part.clear();
        const PdfGlyph box{0, pen, double(y), code};
        document_->DrawGlyphs(DocumentFont(font), font.raw.pixelSize(), {&box, 1});
        pen += BoxAdvance(font);
    }
    pen += DrawShapedPart(font, pen, y, part);
    if ((font_.style & StyleUnderline) != 0)
        AddUnderline(font, x, y, pen - x);
}

double PdfPrinterSurface::DrawShapedPart(FontCache::Entry& font, double x, int y,
                                         const QString& text) {
    if (text.isEmpty())
        return 0;
    const ShapedText shaped = ShapeText(text, font.font, font.raw, measuring_, x, y);
    const bool italic = (font_.style & StyleItalic) != 0;
    for (const ShapedRun& run : shaped.runs) {
        if (run.glyphs.empty())
            continue;
        // A face without italics that stands in for an italic font is made
        // oblique, as Qt draws it.
        const double slant = italic && IsUpright(run.font) ? SyntheticSlant : 0;
        document_->DrawGlyphs(DocumentFont(run.font), run.font.pixelSize(), run.glyphs, slant);
    }
    return shaped.advance;
}

bool PdfPrinterSurface::HasNoFont(FontCache::Entry& font, char32_t code) {
    // Control and format characters are Qt's shaping's to show (a box, or
    // nothing); what the body font has needs no other font.
    if (code < 0x80 || font.raw.supportsCharacter(code))
        return false;
    const QChar::Category category = QChar::category(code);
    if (category == QChar::Other_Control || category == QChar::Other_Format ||
        category == QChar::Other_Surrogate)
        return false;
    const auto known = noFont_.find(code);
    if (known != noFont_.end())
        return known->second;
    const bool none = ::HasNoFont(code, font.font, measuring_);
    noFont_.emplace(code, none);
    return none;
}

double PdfPrinterSurface::BoxAdvance(const FontCache::Entry& font) {
    const QList<QPointF> advance = font.raw.advancesForGlyphIndexes(QList<quint32>{0});
    return advance.isEmpty() ? 0 : advance.front().x();
}

// The line Qt would draw under a text of this advance: from the whole unit
// where the text starts to the one where it ends.
void PdfPrinterSurface::AddUnderline(FontCache::Entry& font, double x, double baseline,
                                     double advance) {
    if (!font.underline)
        font.underline = UnderlineOf(font.font);
    if (font.underline->width <= 0)
        return;
    const Underline line{std::floor(x), std::floor(x + advance), baseline + font.underline->offset,
                         font.underline->width};
    // The characters of an underlined word follow one another: one line for all.
    if (!underlines_.empty()) {
        Underline& last = underlines_.back();
        if (last.y == line.y && last.width == line.width && last.x2 == line.x1) {
            last.x2 = line.x2;
            return;
        }
    }
    underlines_.push_back(line);
}

int PdfPrinterSurface::TextWidth(const std::string& text) {
    FontCache::Entry& font = Current();
    // The renderer measures one character at a time.
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80)
        return font.Measure(static_cast<unsigned char>(text[0])).width;
    return WidthOf(font, text);
}

int PdfPrinterSurface::WidthOf(FontCache::Entry& font, const std::string& text) {
    if (const auto code = SingleLatin1(text))
        return font.Measure(*code).width;
    if (const auto summed = TableWidth(font, text))
        return *summed;
    // Texts that need shaping come back too (the channel's pieces of a line
    // in another script), and are kept.
    const auto known = font.widths.find(text);
    if (known != font.widths.end())
        return known->second;
    // A header in another script differs from page to page: past this the
    // font starts afresh.
    constexpr std::size_t MaxWidths = 4096;
    if (font.widths.size() >= MaxWidths)
        font.widths.clear();
    const QString decoded = SurfaceText(text);
    int width = 0;
    if (!NeedsShaping(font.raw, decoded)) {
        width = font.metrics.horizontalAdvance(decoded);
    } else {
        // Measured as drawn: missing-glyph boxes between shaped parts.
        double advance = 0;
        QString part;
        for (const char32_t code : decoded.toUcs4()) {
            if (!HasNoFont(font, code)) {
                part.append(QString::fromUcs4(&code, 1));
                continue;
            }
            advance += font.metrics.horizontalAdvance(part) + BoxAdvance(font);
            part.clear();
        }
        width = static_cast<int>(std::lround(advance + font.metrics.horizontalAdvance(part)));
    }
    font.widths.emplace(text, width);
    return width;
}

int PdfPrinterSurface::TextHeight(const std::string&) {
    return Current().height;
}

int PdfPrinterSurface::AverageCharWidth() {
    return Current().metrics.averageCharWidth();
}

void PdfPrinterSurface::Rectangle(int x1, int y1, int x2, int y2) {
    Outline(x1, y1, x2, y2, PdfPen{1, true, {}});
}

void PdfPrinterSurface::DashedRectangle(int x1, int y1, int x2, int y2) {
    // Dashes of one millimetre.
    static constexpr double Dashes[] = {12, 8};
    Outline(x1, y1, x2, y2, PdfPen{1, false, Dashes});
}

void PdfPrinterSurface::Outline(int x1, int y1, int x2, int y2, const PdfPen& pen) {
    RequirePrinting();
    FlushText();
    const int left = std::min(x1, x2) + page_.origin.x();
    const int top = std::min(y1, y2) + page_.origin.y();
    const int width = std::abs(x2 - x1);
    const int height = std::abs(y2 - y1);
    if (width == 0 || height == 0)
        return;
    // Outline only: a filled box would blank out what a heading line already
    // shows before its procedure word ("class procedure ..."). A one-unit
    // line around (left, top, w - 1, h - 1) covers the units from left to
    // left + w - 1.
    document_->StrokeRect(QRectF(left, top, width - 1, height - 1), pen);
}

void PdfPrinterSurface::SetClipRect(int x1, int y1, int x2, int y2) {
    RequirePrinting();
    // What is waiting was drawn before this clip.
    FlushText();
    document_->SetClip(QRectF(std::min(x1, x2) + page_.origin.x(),
                              std::min(y1, y2) + page_.origin.y(), std::abs(x2 - x1),
                              std::abs(y2 - y1)));
}

void PdfPrinterSurface::ResetClip() {
    RequirePrinting();
    FlushText();
    document_->ResetClip();
}

void PdfPrinterSurface::NewPage() {
    RequirePrinting();
    NextPage();
}

void PdfPrinterSurface::BeginPage() {
    document_->BeginPage(QSizeF(page_.paper.sizePoints()));
}

void PdfPrinterSurface::NextPage() {
    FlushText();
    document_->EndPage();
    // The page just ended has been written out.
    output_->Check();
    BeginPage();
}

void PdfPrinterSurface::StartPainting(CheckedOutput& output, const std::string& title) {
    output_ = &output;
    documentFonts_.clear();
    lastFont_ = {-1, -1};
    otherFonts_.clear();
    underlines_.clear();
    documentEntry_ = -1;
    headings_.clear();
    headingsEntry_ = -1;
    // The PDF names the program that made it, and the user it was made for.
    document_ = std::make_unique<PdfDocument>(
        output, QString::fromStdString(title),
        QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion());
    document_->SetAuthor(QString::fromStdString(UserFullName()));
    document_->SetSubject(QStringLiteral("Sources printed for reading: ") +
                          QFileInfo(QString::fromStdString(title)).fileName());
    BeginPage();
}

void PdfPrinterSurface::MarkDocument(const std::string& title) {
    if (!document_)
        return;
    const QString shown = QString::fromStdString(title);
    documentEntry_ = document_->AddOutlineEntry(shown, document_->Here(0));
    document_->StartPageLabels(shown + u' ');
}

void PdfPrinterSurface::MarkHeading(const std::string& key, const std::string& title, int y) {
    if (!document_ || documentEntry_ < 0)
        return;
    const PdfPlace place = document_->Here(y + page_.origin.y());
    document_->AddOutlineEntry(QString::fromStdString(title), place, documentEntry_);
    if (headingsEntry_ != documentEntry_) {
        headings_.clear();
        headingsEntry_ = documentEntry_;
    }
    headings_.emplace(key, place);
}

void PdfPrinterSurface::MarkReference(const std::string& key, int y) {
    if (!document_)
        return;
    const auto heading = headings_.find(key);
    if (heading == headings_.end())
        return;
    const int top = y + page_.origin.y();
    document_->AddLink(QRectF(page_.origin.x(), top, PageWidth(), TextHeight("0")),
                       heading->second);
}

void PdfPrinterSurface::StopPainting() {
    if (!document_)
        return;
    FlushText();
    document_->Finish();
    document_.reset();
}

void PdfPrinterSurface::DropPainting() {
    underlines_.clear();
    document_.reset();
    output_ = nullptr;
}

void PdfPrinterSurface::FlushText() {
    for (const Underline& line : underlines_)
        document_->StrokeLine(QPointF(line.x1, line.y), QPointF(line.x2, line.y),
                              PdfPen{line.width, false, {}});
    underlines_.clear();
}

void PdfPrinterSurface::RequirePrinting() const {
    if (!printing_ || !document_)
        RaiseIOError(FileNotOpen);
}
