#pragma once
// The content stream of one page: text as lines of glyph codes, each glyph
// moved to the place it was given (to a sixty-fourth of a unit), outlines,
// lines, filled glyph outlines and a rectangular clip. Coordinates are
// device units (300 an inch, y downwards); the stream starts by mapping
// them onto the page.
#include <array>
#include <cstdint>
#include <string>

#include <QPainterPath>
#include <QRectF>

struct PdfPen;

class PdfContent {
  public:
    // Starts afresh for a page `height` points high.
    void Begin(double height);
    // Text in font resource `font` at `size` device units per em on the
    // baseline `y`, leaning right by `slant` of its height: the glyphs that
    // follow through Glyph join the line of text already open when it is the
    // same. `spacing` (millionths of a unit) stands between the glyphs on
    // top of their widths.
    void StartText(int font, double size, double y, double slant = 0, std::int64_t spacing = 0);
    // A glyph with code `code`, `width` thousandths of the size wide, its
    // origin at x on the current baseline (x and the baseline cut down to
    // sixty-fourths of a unit).
    void Glyph(std::uint16_t code, int width, double x);
    void StrokeRect(const QRectF& rect, const PdfPen& pen);
    void StrokeLine(QPointF from, QPointF to, const PdfPen& pen);
    // A path in device units, filled.
    void FillPath(const QPainterPath& path);
    void SetClip(const QRectF& rect);
    void ResetClip();
    // The complete stream; valid until the next Begin.
    const std::string& End();

  private:
    void EndTextLine();
    void EndText();
    void SetPen(const PdfPen& pen);
    void Forget();

    std::string out_;
    // The text object, the line of glyphs within it and the hex string
    // within that, as far as they are open.
    bool inText_ = false;
    bool inLine_ = false;
    bool inHex_ = false;
    bool lineStarted_ = false;  // the line's first glyph has been placed
    bool linePlaced_ = false;   // a line start is known within this text object
    // The graphics state as written: font and size, line width, cap, dashes.
    int font_ = -1;
    std::int64_t size_ = -1;  // thousandths
    std::int64_t penWidth_ = -1;
    int cap_ = -1;
    std::string dashes_;  // as written; empty when unknown
    bool clipped_ = false;
    // Where the written numbers put the current line's start (millionths of
    // a unit) and the pen, and the last glyph's width.
    std::int64_t lineX_ = 0;
    std::int64_t lineY_ = 0;
    std::int64_t baseline_ = 0;
    double pen_ = 0;
    int lastWidth_ = 0;
    // The character spacing in millionths of a unit, as written; unknown
    // after a restored graphics state.
    std::int64_t spacing_ = 0;
    bool spacingKnown_ = true;
    double lastGiven_ = 0;  // the last glyph's place, as given
    int adjustDecimals_ = 1;
    double adjustUnit_ = 10;  // ten to the power of adjustDecimals_
    // The lean of the current line, in thousandths; a leaning line is placed
    // whole (a move relative to it would lean too).
    std::int64_t slant_ = 0;
    // The size, baseline and slant the open line was asked for, as given.
    std::array<double, 3> lineArguments_{};
};
