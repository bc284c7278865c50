/*
 * Renders the engine's surface calls through QPainter onto a QPdfWriter set to DeviceUnitsPerInch,
 * so coordinates are in the program's own units. The constructor sets A4 with left and top margins
 * equal to the program's PDF origin. BeginDoc opens the painter on its first call and adds a page
 * on later ones, while EndDoc only clears the printing flag, so several documents land in one file
 * until Finish ends the painter. Fonts are resolved against the writer for every draw and measure.
 */
#include "tests/support/qt_painter_surface.h"

#include <algorithm>
#include <cstdlib>

#include <QFontMetrics>
#include <QPageLayout>

#include "platform/fonts/printer_fonts.h"
#include "platform/print/paper_size.h"

namespace {

// Tabs become spaces, as the recording surface measures them, so widths and drawn text agree.
QString SurfaceText(const std::string& text) {
    QString decoded = QString::fromStdString(text);
    decoded.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return decoded;
}

}  // namespace

QtPainterSurface::QtPainterSurface(const std::string& path)
    : writer_(QString::fromStdString(path)) {
    writer_.setResolution(DeviceUnitsPerInch);
    // The program's PDF has its origin inside the sheet's corner; Qt's painter
    // starts at the page layout's margins.
    const QPoint origin = PdfPage(QPageSize(QPageSize::A4)).origin;
    // Margins are given in points, 1/72 inch; at 300 units per inch an origin of 50 units becomes
    // a 12 point margin.
    const double pointsPerUnit = 72.0 / DeviceUnitsPerInch;
    writer_.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                    QMarginsF(origin.x() * pointsPerUnit, origin.y() * pointsPerUnit, 0, 0),
                    QPageLayout::Point));
}

QFont QtPainterSurface::Resolved() const {
    return QFont(PrinterFont(font_), &writer_);
}

void QtPainterSurface::TextOut(int x, int y, const std::string& text) {
    const QFont font = Resolved();
    painter_.setFont(font);
    // drawText places the baseline at y, so the ascent is added to make y the top of the text as
    // the engine means it.
    painter_.drawText(QPoint(x, y + QFontMetrics(font, &writer_).ascent()), SurfaceText(text));
}

int QtPainterSurface::TextWidth(const std::string& text) {
    return QFontMetrics(Resolved(), &writer_).horizontalAdvance(SurfaceText(text));
}

int QtPainterSurface::TextHeight(const std::string&) {
    return QFontMetrics(Resolved(), &writer_).height();
}

int QtPainterSurface::AverageCharWidth() {
    return QFontMetrics(Resolved(), &writer_).averageCharWidth();
}

void QtPainterSurface::Rectangle(int x1, int y1, int x2, int y2) {
    Outline(x1, y1, x2, y2, QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

void QtPainterSurface::DashedRectangle(int x1, int y1, int x2, int y2) {
    QPen pen(Qt::black, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern({12, 8});
    Outline(x1, y1, x2, y2, pen);
}

void QtPainterSurface::Outline(int x1, int y1, int x2, int y2, const QPen& pen) {
    // Either corner order works; a rectangle with zero width or height draws nothing.
    const int width = std::abs(x2 - x1);
    const int height = std::abs(y2 - y1);
    if (width == 0 || height == 0)
        return;
    painter_.save();
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one so the one-unit outline spans exactly width by height units
    // from the smaller corner.
    painter_.drawRect(QRect(std::min(x1, x2), std::min(y1, y2), width - 1, height - 1));
    painter_.restore();
}

void QtPainterSurface::SetClipRect(int x1, int y1, int x2, int y2) {
    // Right and bottom edges lie outside the clip, and QRect's bottom-right corner is inclusive,
    // hence the minus one.
    painter_.setClipRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                               QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1)));
}

void QtPainterSurface::ResetClip() {
    painter_.setClipping(false);
}

// While the painter is active a further document continues the same PDF on a new page; the title
// comes only from the first one.
void QtPainterSurface::BeginDoc(const std::string& title) {
    if (painter_.isActive()) {
        writer_.newPage();
    } else {
        writer_.setTitle(QString::fromStdString(title));
        painter_.begin(&writer_);
    }
    printing_ = true;
}

void QtPainterSurface::NewPage() {
    writer_.newPage();
}

// The painter stays active so later documents append pages; only Finish ends it.
void QtPainterSurface::EndDoc() {
    printing_ = false;
}

void QtPainterSurface::Finish() {
    printing_ = false;
    if (painter_.isActive())
        painter_.end();
}

int QtPainterSurface::PageWidth() const {
    return writer_.width();
}

int QtPainterSurface::PageHeight() const {
    return writer_.height();
}
