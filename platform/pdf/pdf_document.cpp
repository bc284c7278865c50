#include "platform/pdf/pdf_document.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QPainterPath>
#include <QTransform>

#include "platform/pdf/pdf_content.h"
#include "platform/pdf/pdf_font_subset.h"
#include "platform/pdf/pdf_output.h"
#include "platform/pdf/pdf_syntax.h"

struct PdfDocument::State {
    explicit State(QIODevice& device) : out(device) {}

    PdfOutput out;
    PdfMetadata metadata;
    // Numbers every page refers to, written when the document finishes.
    int pageTree = 0;
    int resources = 0;
    std::vector<int> pages;
    PdfContent content;
    QSizeF pageSize;
    QSizeF treeSize;  // the size of the first page, which the others inherit
    bool pageOpen = false;
    bool finished = false;
    std::vector<PdfFontSubset> fonts;
    // The spacing each font's glyphs were last drawn with (see RunSpacing).
    std::vector<std::int64_t> spacings;
    std::map<QByteArray, int> fontsByFace;
    std::vector<int> codes;  // of the glyphs being drawn, -1 off the sheet; kept for its memory
    std::vector<PdfOutlineEntry> outline;
    std::vector<PdfLink> links;  // of the open page
    std::vector<PdfPageLabels> labels;
};

namespace {

// What tells one face from another whatever its size: its names and its
// header table, which carries the font's checksum and dates.
QByteArray FaceKey(const QRawFont& font) {
    return font.familyName().toUtf8() + '\0' + font.styleName().toUtf8() + '\0' +
           QByteArray::number(font.weight()) + '\0' +
           QByteArray::number(static_cast<int>(font.style())) + '\0' + font.fontTable("head");
}

// Places no sheet reaches (a kilometre off) are left out rather than
// written as numbers that no reader takes.
constexpr double kFarOff = 1e7;

bool OnSheet(const PdfGlyph& glyph) {
    return std::abs(glyph.x) < kFarOff && std::abs(glyph.y) < kFarOff;
}

// Glyphs of a fixed-pitch face stand a fixed hair further apart than their
// widths say when the face's advance at that size is a little over its width
// in whole thousandths: they are spaced by that hair rather than moved each.
// The spacing in millionths of a unit; none for a run spaced otherwise; a run
// without two glyphs in a row on one baseline says nothing, and keeps the
// spacing the font had. Other faces are never spaced.
std::optional<std::int64_t> RunSpacing(const PdfFontSubset& face, double size,
                                       std::span<const PdfGlyph> glyphs,
                                       const std::vector<int>& codes) {
    constexpr double kMostSpacing = 1.0 / 64;  // Qt's advances are in sixty-fourths
    std::optional<double> common;
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        if (codes[i - 1] < 0 || codes[i] < 0 || glyphs[i].y != glyphs[i - 1].y)
            continue;
        const double gap = glyphs[i].x - glyphs[i - 1].x -
                           face.Width(static_cast<std::uint16_t>(codes[i - 1])) * size / 1000;
        if (!(std::abs(gap) <= kMostSpacing) || (common && std::abs(gap - *common) > 1e-9))
            return 0;
        common = gap;
    }
    if (!common)
        return std::nullopt;
    return std::llround(*common * 1000000);
}

void AppendMediaBox(std::string& text, QSizeF points) {
    text += " /MediaBox [0 0 ";
    AppendNumber(text, points.width());
    text += ' ';
    AppendNumber(text, points.height());
    text += ']';
}

}  // namespace

PdfDocument::PdfDocument(QIODevice& out, const QString& title, const QString& creator)
    : state_(std::make_unique<State>(out)) {
    state_->metadata.title = title;
    state_->metadata.creator = creator;
    state_->pageTree = state_->out.Reserve();
    state_->resources = state_->out.Reserve();
}

PdfDocument::~PdfDocument() = default;

void PdfDocument::BeginPage(QSizeF points) {
    if (state_->finished)
        return;
    EndPage();
    state_->content.Begin(points.height());
    state_->pageSize = points;
    state_->pageOpen = true;
}

void PdfDocument::EndPage() {
    State& s = *state_;
    if (!s.pageOpen)
        return;
    s.pageOpen = false;
    const int contents = s.out.Reserve();
    // Deflated while the next page is drawn.
    s.out.WriteStreamSoon(contents, "", s.content.End());
    const int page = s.out.Reserve();
    s.pages.push_back(page);
    const std::string annots = WriteLinks(s.out, s.links, s.pages);
    s.links.clear();
    // The resources and the first page's size are the page tree's, which
    // every page inherits; a page of another size says so.
    if (s.pages.empty())
        s.treeSize = s.pageSize;
    std::string text = "<< /Type /Page /Parent ";
    AppendReference(text, s.pageTree);
    if (s.pageSize != s.treeSize)
        AppendMediaBox(text, s.pageSize);
    text += " /Contents ";
    AppendReference(text, contents);
    if (!annots.empty())
        text += " /Annots " + annots;
    text += " >>";
    s.out.WriteObject(page, text);
    s.out.Flush();
}

PdfPlace PdfDocument::Here(double y) const {
    const State& s = *state_;
    if (!s.pageOpen || !std::isfinite(y))
        return {};
    // Device units from the top onto points from the bottom, as the content's matrix maps them.
    return {static_cast<int>(s.pages.size()), s.pageSize.height() - y * 0.24};
}

int PdfDocument::AddOutlineEntry(const QString& title, PdfPlace place, int parent) {
    state_->outline.push_back({title, place, parent});
    return static_cast<int>(state_->outline.size()) - 1;
}

void PdfDocument::AddLink(const QRectF& area, PdfPlace place) {
    const State& s = *state_;
    if (!s.pageOpen || !area.isValid())
        return;
    const double height = s.pageSize.height();
    state_->links.push_back({QRectF(QPointF(area.left() * 0.24, height - area.bottom() * 0.24),
                                    QPointF(area.right() * 0.24, height - area.top() * 0.24)),
                             place});
}

void PdfDocument::StartPageLabels(const QString& prefix) {
    state_->labels.push_back({static_cast<int>(state_->pages.size()), prefix});
}

void PdfDocument::SetAuthor(const QString& author) {
    state_->metadata.author = author;
}

void PdfDocument::SetSubject(const QString& subject) {
    state_->metadata.subject = subject;
}

int PdfDocument::AddFont(const QRawFont& font) {
    const QByteArray key = FaceKey(font);
    const auto known = state_->fontsByFace.find(key);
    if (known != state_->fontsByFace.end())
        return known->second;
    const int number = static_cast<int>(state_->fonts.size());
    state_->fonts.emplace_back(font);
    state_->spacings.push_back(0);
    state_->fontsByFace.emplace(key, number);
    return number;
}

void PdfDocument::DrawGlyphs(int font, double size, std::span<const PdfGlyph> glyphs,
                             double slant) {
    State& s = *state_;
    if (!s.pageOpen || font < 0 || font >= static_cast<int>(s.fonts.size()) ||
        !(size > 0 && size < kFarOff) || !(std::abs(slant) < 1))
        return;
    PdfFontSubset& face = s.fonts[static_cast<std::size_t>(font)];
    if (face.Embeddable()) {
        std::int64_t& spacing = s.spacings[static_cast<std::size_t>(font)];
        // Most runs are one character.
        if (glyphs.size() == 1) {
            const PdfGlyph& g = glyphs.front();
            if (!OnSheet(g))
                return;
            const std::uint16_t code = face.Code(g.glyph, g.code);
            s.content.StartText(font, size, g.y, slant, spacing);
            s.content.Glyph(code, face.Width(code), g.x);
            return;
        }
        s.codes.clear();
        for (const PdfGlyph& g : glyphs)
            s.codes.push_back(OnSheet(g) ? face.Code(g.glyph, g.code) : -1);
        if (face.FixedPitch())
            spacing = RunSpacing(face, size, glyphs, s.codes).value_or(spacing);
        const double* baseline = nullptr;  // of the glyph before
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            if (s.codes[i] < 0)
                continue;
            if (baseline == nullptr || glyphs[i].y != *baseline)
                s.content.StartText(font, size, glyphs[i].y, slant, spacing);
            baseline = &glyphs[i].y;
            const auto code = static_cast<std::uint16_t>(s.codes[i]);
            s.content.Glyph(code, face.Width(code), glyphs[i].x);
        }
        return;
    }
    // A face that cannot be embedded still looks right; its text does not copy.
    const double scale = size / face.Raw().pixelSize();
    for (const PdfGlyph& g : glyphs) {
        if (!OnSheet(g) || !std::isfinite(scale))
            continue;
        const QPainterPath outline = face.Raw().pathForGlyph(g.glyph);
        // y grows downwards: what stands above the baseline moves right.
        s.content.FillPath(QTransform(scale, 0, -slant * scale, scale, g.x, g.y).map(outline));
    }
}

void PdfDocument::StrokeRect(const QRectF& rect, const PdfPen& pen) {
    if (state_->pageOpen)
        state_->content.StrokeRect(rect, pen);
}

void PdfDocument::StrokeLine(QPointF from, QPointF to, const PdfPen& pen) {
    if (state_->pageOpen)
        state_->content.StrokeLine(from, to, pen);
}

void PdfDocument::SetClip(const QRectF& rect) {
    if (state_->pageOpen)
        state_->content.SetClip(rect);
}

void PdfDocument::ResetClip() {
    if (state_->pageOpen)
        state_->content.ResetClip();
}

void PdfDocument::Finish() {
    State& s = *state_;
    if (s.finished)
        return;
    EndPage();
    s.finished = true;

    std::string resources = "<< /ProcSet [/PDF /Text] /Font <<";
    std::vector<std::string> tags;
    for (std::size_t i = 0; i < s.fonts.size(); ++i) {
        PdfFontSubset& font = s.fonts[i];
        if (!font.Shown() || !font.Embeddable())
            continue;
        const int number = s.out.Reserve();
        tags.push_back(SubsetTag(font.Fingerprint(), tags));
        font.Write(s.out, number, tags.back());
        resources += " /F";
        AppendInteger(resources, static_cast<std::int64_t>(i));
        resources += ' ';
        AppendReference(resources, number);
    }
    resources += " >> >>";
    s.out.WriteObject(s.resources, resources);

    std::string tree = "<< /Type /Pages /Resources ";
    AppendReference(tree, s.resources);
    if (!s.pages.empty())
        AppendMediaBox(tree, s.treeSize);
    tree += " /Kids [";
    for (std::size_t i = 0; i < s.pages.size(); ++i) {
        if (i > 0)
            tree += ' ';
        AppendReference(tree, s.pages[i]);
    }
    tree += "] /Count ";
    AppendInteger(tree, static_cast<std::int64_t>(s.pages.size()));
    tree += " >>";
    s.out.WriteObject(s.pageTree, tree);

    s.metadata.created = QDateTime::currentDateTime();
    const int metadata = s.out.Reserve();
    s.out.WritePlainStream(metadata, " /Type /Metadata /Subtype /XML", XmpPacket(s.metadata));
    const std::string outline = WriteOutline(s.out, s.outline, s.pages);
    const std::string labels = PageLabelsDictionary(s.labels);

    const int catalog = s.out.Reserve();
    std::string text = "<< /Type /Catalog /Pages ";
    AppendReference(text, s.pageTree);
    text += " /Metadata ";
    AppendReference(text, metadata);
    if (!outline.empty())
        text += " /Outlines " + outline;
    // A reader opens the outline when it shows more than one document.
    const auto topLevel =
        std::count_if(s.outline.begin(), s.outline.end(), [&s](const PdfOutlineEntry& e) {
            return e.parent < 0 && e.place.page >= 0 &&
                   e.place.page < static_cast<int>(s.pages.size());
        });
    if (topLevel > 1)
        text += " /PageMode /UseOutlines";
    if (!labels.empty())
        text += " /PageLabels " + labels;
    text += " >>";
    s.out.WriteObject(catalog, text);

    const int info = s.out.Reserve();
    s.out.WriteObject(info, "<<" + InfoEntries(s.metadata) + ">>");
    s.out.Finish(catalog, info);
}
