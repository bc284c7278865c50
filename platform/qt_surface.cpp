#include "platform/qt_surface.h"

#include <algorithm>
#include <cstdlib>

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

const FontCache::Entry& QtPrinterSurface::Current() {
    return fonts_.Get(font_);
}

void QtPrinterSurface::TextOut(int x, int y, const std::string& text) {
    RequirePrinting();
    if (text.empty())
        return;
    const QString decoded = SurfaceText(text);
    const FontCache::Entry& font = Current();
    if (!glyphRuns_ || NeedsDrawText(font_, font.raw, decoded)) {
        FlushText();
        painter_.setFont(font.font);
        // QPainter draws at the baseline; the surface's position is the top left.
        painter_.drawText(QPoint(x, y + font.metrics.ascent()), decoded);
        return;
    }
    if (!pending_.Joins(font_, y))
        FlushText();
    pending_.Add(font, x, y, decoded);
}

int QtPrinterSurface::TextWidth(const std::string& text) {
    return Current().metrics.horizontalAdvance(SurfaceText(text));
}

int QtPrinterSurface::TextHeight(const std::string&) {
    return Current().metrics.height();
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
