#include "platform/pdf/pdf_content.h"

#include <cmath>

#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_syntax.h"

namespace {

// A glyph lands within this many device units after its place (1/1200
// point): the moves between glyphs are written with just enough decimals.
constexpr double kGlyphTolerance = 0.005;
// ... and never before it: a rasteriser that snaps glyphs to fractions of a
// pixel would put a glyph a hair before a whole unit into the fraction
// before, a glyph drawn one way differently from the same glyph drawn another.
constexpr double kGlyphBias = 0.0001;
// A move that repeats what the same pair of glyphs asked for before may
// leave a glyph a little further after its place (1/300 point).
constexpr double kPairTolerance = 0.015;

std::int64_t Thousandths(double value) {
    return std::llround(value * 1000);
}

// Glyphs stand on a grid of sixty-fourths of a unit, places cut down to it,
// as the files of Qt's PDF engine had them: the same glyph in the same place.
double OnGlyphGrid(double value) {
    return std::trunc(value * 64) / 64;
}

// Line starts are kept to the millionth, which holds sixty-fourths exactly.
std::int64_t Millionths(double value) {
    return std::llround(value * 1000000);
}

void AppendPoint(std::string& out, QPointF point) {
    AppendNumber(out, point.x());
    out += ' ';
    AppendNumber(out, point.y());
}

}  // namespace

void PdfContent::Begin(double height) {
    out_.clear();
    inText_ = inLine_ = inHex_ = lineStarted_ = linePlaced_ = clipped_ = false;
    slant_ = 0;
    Forget();
    // A page starts without character spacing.
    spacing_ = 0;
    spacingKnown_ = true;
    // Device units (300 an inch, y downwards) onto points (72 an inch, y upwards).
    out_ += "0.24 0 0 -0.24 0 ";
    AppendNumber(out_, height);
    out_ += " cm\n";
}

void PdfContent::StartText(int font, double size, double y, double slant, std::int64_t spacing) {
    const bool sameSpacing = spacingKnown_ && spacing == spacing_;
    // Most glyphs continue the line of the glyph before them.
    if (inLine_ && sameSpacing && font == font_ && size == lineArguments_[0] &&
        y == lineArguments_[1] && slant == lineArguments_[2])
        return;
    lineArguments_ = {size, y, slant};
    const std::int64_t size1000 = Thousandths(size);
    const std::int64_t baseline = Millionths(OnGlyphGrid(y));
    const std::int64_t slant1000 = Thousandths(slant);
    if (inLine_ && sameSpacing && font == font_ && size1000 == size_ && baseline == baseline_ &&
        slant1000 == slant_)
        return;
    EndTextLine();
    if (!inText_) {
        out_ += "BT\n";
        inText_ = true;
        linePlaced_ = false;
    }
    if (slant1000 != 0 || slant_ != 0)
        linePlaced_ = false;
    slant_ = slant1000;
    if (font != font_ || size1000 != size_) {
        out_ += "/F";
        AppendInteger(out_, font);
        out_ += ' ';
        AppendScaled(out_, size1000, 3);
        out_ += " Tf\n";
        font_ = font;
        size_ = size1000;
        adjustDecimals_ = 0;
        adjustUnit_ = 1;
        for (double step = size / 1000; step > kGlyphTolerance && adjustDecimals_ < 6; step /= 10) {
            ++adjustDecimals_;
            adjustUnit_ *= 10;
        }
    }
    if (!sameSpacing) {
        AppendScaled(out_, spacing, 6);
        out_ += " Tc\n";
        spacing_ = spacing;
        spacingKnown_ = true;
    }
    baseline_ = baseline;
    inLine_ = true;
    lineStarted_ = false;
}

void PdfContent::Glyph(std::uint16_t code, int width, double x) {
    x = OnGlyphGrid(x);
    const double size = static_cast<double>(size_) / 1000;
    if (!lineStarted_) {
        const std::int64_t start = Millionths(x);
        if (!linePlaced_) {
            // The text matrix turns glyphs upright again in the flipped space.
            out_ += "1 0 ";
            AppendScaled(out_, slant_, 3);
            out_ += " -1 ";
            AppendScaled(out_, start, 6);
            out_ += ' ';
            AppendScaled(out_, baseline_, 6);
            out_ += " Tm[<";
        } else {
            AppendScaled(out_, start - lineX_, 6);
            out_ += ' ';
            AppendScaled(out_, lineY_ - baseline_, 6);
            out_ += " Td[<";
        }
        lineX_ = start;
        lineY_ = baseline_;
        linePlaced_ = lineStarted_ = inHex_ = true;
        pen_ = static_cast<double>(start) / 1000000;
    } else {
        // The pen stands after the last glyph's width and the spacing; a
        // number in the array moves it back by thousandths of the size, so
        // the written move is exact and its rounding is carried into the
        // next one.
        const double advance = lastWidth_ * size / 1000 + static_cast<double>(spacing_) / 1000000;
        const double after = pen_ + advance;
        const double unit = adjustUnit_;
        // The move the glyph's place asks for after the last glyph's place is
        // the same wherever a pair of glyphs meets again, which is what makes
        // the stream compress; it is taken while it leaves the glyph within
        // its tolerance after its place. A glyph right where the pen stands
        // (the glyphs of a fixed-pitch run) needs none.
        std::int64_t adjust = 0;
        if (std::abs(after - x) > 1e-9) {
            adjust = std::llround((lastGiven_ + advance - x) * 1000 / size * unit);
            const double landed = after - static_cast<double>(adjust) / unit * size / 1000 - x;
            if (!(landed >= 0 && landed <= kPairTolerance)) {
                const double exact = (after - x) * 1000 / size * unit;
                adjust = std::abs(exact) < 1e-6
                             ? 0
                             : static_cast<std::int64_t>(
                                   std::floor((after - x - kGlyphBias) * 1000 / size * unit));
            }
        }
        if (adjust != 0) {
            if (inHex_)
                out_ += '>';
            AppendScaled(out_, adjust, adjustDecimals_);
            inHex_ = false;
        }
        pen_ = after - static_cast<double>(adjust) / unit * size / 1000;
        if (!inHex_) {
            out_ += '<';
            inHex_ = true;
        }
    }
    AppendHex16(out_, code);
    lastWidth_ = width;
    lastGiven_ = x;
}

void PdfContent::StrokeRect(const QRectF& rect, const PdfPen& pen) {
    EndText();
    SetPen(pen);
    AppendPoint(out_, rect.topLeft());
    out_ += ' ';
    AppendPoint(out_, QPointF(rect.width(), rect.height()));
    out_ += " re S\n";
}

void PdfContent::StrokeLine(QPointF from, QPointF to, const PdfPen& pen) {
    EndText();
    SetPen(pen);
    AppendPoint(out_, from);
    out_ += " m ";
    AppendPoint(out_, to);
    out_ += " l S\n";
}

void PdfContent::FillPath(const QPainterPath& path) {
    EndText();
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        AppendPoint(out_, e);
        switch (e.type) {
            case QPainterPath::MoveToElement:
                out_ += " m\n";
                break;
            case QPainterPath::LineToElement:
                out_ += " l\n";
                break;
            case QPainterPath::CurveToElement:
                out_ += ' ';
                break;
            case QPainterPath::CurveToDataElement:
                // The curve's second control point is followed by its end.
                out_ += i + 1 < path.elementCount() &&
                                path.elementAt(i + 1).type == QPainterPath::CurveToDataElement
                            ? " "
                            : " c\n";
                break;
        }
    }
    out_ += path.fillRule() == Qt::OddEvenFill ? "f*\n" : "f\n";
}

void PdfContent::SetClip(const QRectF& rect) {
    ResetClip();
    out_ += "q ";
    AppendPoint(out_, rect.topLeft());
    out_ += ' ';
    AppendPoint(out_, QPointF(rect.width(), rect.height()));
    out_ += " re W n\n";
    clipped_ = true;
}

void PdfContent::ResetClip() {
    EndText();
    if (!clipped_)
        return;
    out_ += "Q\n";
    clipped_ = false;
    // What the clip's state held is undone with it.
    Forget();
}

const std::string& PdfContent::End() {
    ResetClip();
    return out_;
}

void PdfContent::EndTextLine() {
    if (!inLine_)
        return;
    if (lineStarted_)
        out_ += inHex_ ? ">]TJ\n" : "]TJ\n";
    inLine_ = lineStarted_ = inHex_ = false;
}

void PdfContent::EndText() {
    EndTextLine();
    if (!inText_)
        return;
    out_ += "ET\n";
    inText_ = false;
}

void PdfContent::SetPen(const PdfPen& pen) {
    const std::int64_t width = Thousandths(pen.width);
    if (width != penWidth_) {
        AppendScaled(out_, width, 3);
        out_ += " w\n";
        penWidth_ = width;
    }
    const int cap = pen.squareCap ? 2 : 0;
    if (cap != cap_) {
        AppendInteger(out_, cap);
        out_ += " J\n";
        cap_ = cap;
    }
    std::string dashes = "[";
    for (std::size_t i = 0; i < pen.dashes.size(); ++i) {
        if (i > 0)
            dashes += ' ';
        AppendNumber(dashes, pen.dashes[i]);
    }
    dashes += "]0 d\n";
    if (dashes != dashes_) {
        out_ += dashes;
        dashes_ = dashes;
    }
}

void PdfContent::Forget() {
    font_ = -1;
    size_ = -1;
    penWidth_ = -1;
    cap_ = -1;
    dashes_.clear();
    spacingKnown_ = false;
}
