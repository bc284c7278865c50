/*
 * Records each drawing call as a SurfaceOp carrying the current font and the clip in force, and
 * answers measurements with Qt font metrics from one shared PDF-format printer at
 * DeviceUnitsPerInch, so tests get real text widths without printing anything. BeginDoc and EndDoc
 * keep a printing flag, and a BeginDoc while it is set throws. Texts and Count scan the recorded
 * ops for assertions.
 */
#include "tests/support/recording_surface.h"

#include <utility>

#include <QFontMetrics>
#include <QPrinter>

#include "platform/base/errors.h"
#include "platform/fonts/printer_fonts.h"

namespace {

// A 300 units-per-inch printer device that measures text and never prints.
class MeasuringPrinter : public QPrinter {
  public:
    // Full-page mode puts the device origin at the sheet's corner, with no margins.
    MeasuringPrinter() : QPrinter(QPrinter::HighResolution) {
        setOutputFormat(QPrinter::PdfFormat);
        setResolution(DeviceUnitsPerInch);
        setFullPage(true);
    }
};

QFontMetrics Metrics(const SurfaceFont& font) {
    // Built once on first use and shared by every surface and font.
    static MeasuringPrinter printer;
    return QFontMetrics(PrinterFont(font), &printer);
}

}  // namespace

void RecordingSurface::TextOut(int x, int y, const std::string& text) {
    Record({SurfaceOp::Text, x, y, 0, 0, text, font_});
}

// Measured as the printer surface measures: UTF-8, a tab as one space.
int RecordingSurface::TextWidth(const std::string& text) {
    QString decoded = QString::fromStdString(text);
    decoded.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return Metrics(font_).horizontalAdvance(decoded);
}

int RecordingSurface::TextHeight(const std::string&) {
    return Metrics(font_).height();
}

int RecordingSurface::AverageCharWidth() {
    return Metrics(font_).averageCharWidth();
}

void RecordingSurface::Rectangle(int x1, int y1, int x2, int y2) {
    Record({SurfaceOp::Rect, x1, y1, x2, y2, {}, font_});
}

void RecordingSurface::DashedRectangle(int x1, int y1, int x2, int y2) {
    Record({SurfaceOp::DashedRect, x1, y1, x2, y2, {}, font_});
}

void RecordingSurface::SetClipRect(int x1, int y1, int x2, int y2) {
    clip_ = ClipBox{x1, y1, x2, y2};
}

// Every recorded op passes through here, so each gets the clip current at that moment, or none
// after ResetClip.
void RecordingSurface::Record(SurfaceOp op) {
    op.clip = clip_;
    ops.push_back(std::move(op));
}

void RecordingSurface::BeginDoc(const std::string& title) {
    // The throw comes before any change, so a second BeginDoc leaves the flag and ops as they
    // were.
    if (printing_)
        throw PlatformError("Printing in progress");
    printing_ = true;
    Record({SurfaceOp::BeginDoc, 0, 0, 0, 0, title, font_});
}

void RecordingSurface::NewPage() {
    Record({SurfaceOp::NewPage, 0, 0, 0, 0, {}, font_});
}

void RecordingSurface::EndDoc() {
    // No check that a document was begun; an EndDoc without BeginDoc is still recorded.
    printing_ = false;
    Record({SurfaceOp::EndDoc, 0, 0, 0, 0, {}, font_});
}

std::vector<std::string> RecordingSurface::Texts() const {
    std::vector<std::string> texts;
    for (const SurfaceOp& op : ops)
        if (op.kind == SurfaceOp::Text)
            texts.push_back(op.text);
    return texts;
}

// Count(SurfaceOp::Text) equals the size of Texts().
int RecordingSurface::Count(SurfaceOp::Kind kind) const {
    int n = 0;
    for (const SurfaceOp& op : ops)
        n += op.kind == kind ? 1 : 0;
    return n;
}
