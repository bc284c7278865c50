#include "platform/qt_surface.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <QCoreApplication>
#include <QPageLayout>
#include <QPrinter>

#include "platform/checked_output.h"
#include "platform/errors.h"
#include "platform/print_error_codes.h"
#include "platform/printer_fonts.h"
#include "platform/qt_messages.h"

namespace {

// Control characters have no glyph of their own, letters of scripts the font
// lacks come from another installed font, and a run would underline the
// glyphs' natural advances rather than the places they were given: drawText
// decides how these look.
bool NeedsDrawText(const SurfaceFont& font, const QRawFont& raw, const QString& text) {
    if ((font.style & StyleUnderline) != 0)
        return true;
    const QList<uint> codes = text.toUcs4();
    return std::any_of(codes.begin(), codes.end(), [&raw](uint c) {
        return c < 0x20 || c == 0x7F || (c >= 0x80 && !raw.supportsCharacter(c));
    });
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

}  // namespace

QtPrinterSurface::QtPrinterSurface(const PageGeometry& page) : page_(page), fonts_(measuring_) {
    measuring_.setResolution(DeviceUnitsPerInch);
}

QtPrinterSurface::~QtPrinterSurface() {
    // Destinations finish in their own destructors; this only keeps a painter
    // from outliving its writer.
    if (painter_.isActive())
        painter_.end();
}

void QtPrinterSurface::SetPage(const PageGeometry& page) {
    page_ = page;
}

FontCache::Entry& QtPrinterSurface::Current() {
    return fonts_.Get(font_, fontNameSets_);
}

void QtPrinterSurface::TextOut(int x, int y, const std::string& text) {
    RequirePrinting();
    if (text.empty())
        return;
    FontCache::Entry& font = Current();
    // The renderer draws one character at a time: its glyph comes from the table.
    if (const auto code = SingleLatin1(text); code && glyphRuns_) {
        const FontCache::Character& c = font.Measure(*code);
        if (c.placeable && (font_.style & StyleUnderline) == 0) {
            if (!pending_.Joins(font, y))
                FlushText();
            pending_.AddGlyph(font, x, y, c.glyph);
            return;
        }
    }
    const QString decoded = SurfaceText(text);
    if (!glyphRuns_ || NeedsDrawText(font_, font.raw, decoded)) {
        FlushText();
        painter_.setFont(font.font);
        // QPainter draws at the baseline; the surface's position is the top left.
        painter_.drawText(QPoint(x, y + font.ascent), decoded);
        return;
    }
    if (!pending_.Joins(font, y))
        FlushText();
    pending_.Add(font, x, y, decoded);
}

int QtPrinterSurface::TextWidth(const std::string& text) {
    FontCache::Entry& font = Current();
    if (const auto code = SingleLatin1(text))
        return font.Measure(*code).width;
    // Longer texts come back too: line numbers, the channel's pieces.
    const auto known = font.widths.find(text);
    if (known != font.widths.end())
        return known->second;
    // Headers differ from page to page: past this the font starts afresh.
    constexpr std::size_t MaxWidths = 4096;
    if (font.widths.size() >= MaxWidths)
        font.widths.clear();
    const int width = font.metrics.horizontalAdvance(SurfaceText(text));
    font.widths.emplace(text, width);
    return width;
}

int QtPrinterSurface::TextHeight(const std::string&) {
    return Current().height;
}

int QtPrinterSurface::AverageCharWidth() {
    return Current().metrics.averageCharWidth();
}

void QtPrinterSurface::Rectangle(int x1, int y1, int x2, int y2) {
    Outline(x1, y1, x2, y2, QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

void QtPrinterSurface::DashedRectangle(int x1, int y1, int x2, int y2) {
    QPen pen(Qt::black, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Dashes of one millimetre: Qt's own pattern, in pen widths, would look dotted.
    pen.setDashPattern({12, 8});
    Outline(x1, y1, x2, y2, pen);
}

void QtPrinterSurface::Outline(int x1, int y1, int x2, int y2, const QPen& pen) {
    RequirePrinting();
    FlushText();
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    const int width = std::abs(x2 - x1);
    const int height = std::abs(y2 - y1);
    if (width == 0 || height == 0)
        return;
    painter_.save();
    painter_.setPen(pen);
    // Outline only: a filled box would blank out what a heading line already
    // shows before its procedure word ("class procedure ...").
    painter_.setBrush(Qt::NoBrush);
    // A one-unit outline of QRect(left, top, w - 1, h - 1) covers the units
    // from left to left + w - 1.
    painter_.drawRect(QRect(left, top, width - 1, height - 1));
    painter_.restore();
}

void QtPrinterSurface::SetClipRect(int x1, int y1, int x2, int y2) {
    RequirePrinting();
    // Text already waiting was placed under the clip before this one.
    FlushText();
    painter_.setClipRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                               QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1)));
}

void QtPrinterSurface::ResetClip() {
    RequirePrinting();
    FlushText();
    painter_.setClipping(false);
}

void QtPrinterSurface::NewPage() {
    RequirePrinting();
    NextPage();
}

void QtPrinterSurface::NextPage() {
    FlushText();
    TakeQtWarning();  // only what this call says explains its failure
    if (!writer_->newPage())
        RaiseIOError(DeviceWriteFault, TakeQtWarning());
    // The page just ended has been written out.
    output_->Check();
}

int QtPrinterSurface::PageWidth() const {
    return page_.area.width();
}

int QtPrinterSurface::PageHeight() const {
    return page_.area.height();
}

void QtPrinterSurface::StartPainting(CheckedOutput& output, const std::string& title) {
    output_ = &output;
    writer_ = std::make_unique<QPdfWriter>(&output);
    writer_->setResolution(DeviceUnitsPerInch);
    writer_->setPageLayout(QPageLayout(page_.paper, QPageLayout::Portrait, QMarginsF()));
    writer_->setTitle(QString::fromStdString(title));
    // The PDF names the program that made it.
    writer_->setCreator(QCoreApplication::applicationName() + u' ' +
                        QCoreApplication::applicationVersion());
    TakeQtWarning();
    if (!painter_.begin(writer_.get()))
        RaiseIOError(DeviceWriteFault, TakeQtWarning());
    // The origin of the printable area.
    painter_.translate(page_.origin);
}

bool QtPrinterSurface::StopPainting() {
    if (!painter_.isActive())
        return true;
    FlushText();
    return painter_.end();
}

void QtPrinterSurface::FlushText() {
    if (pending_.Empty())
        return;
    pending_.DrawAndClear(painter_);
}

void QtPrinterSurface::RequirePrinting() const {
    if (!printing_ || !painter_.isActive())
        RaiseIOError(FileNotOpen);
}

std::unique_ptr<QtPrinterSurface> MakeChosenPrinterSurface(const QPrinter& chosen) {
    const QPageSize paper = chosen.pageLayout().pageSize();
    if (!chosen.outputFileName().isEmpty())
        return MakePdfFileSurface(chosen.outputFileName().toStdString(), paper);
    return MakeCupsQueueSurface(chosen.printerName().toStdString(), paper);
}
