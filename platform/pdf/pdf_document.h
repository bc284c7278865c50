#pragma once
// A PDF written as it is drawn, for the printer surface: pages in device
// units (300 per inch, origin at the sheet's top left, y downwards), text as
// glyphs of embedded TrueType subsets placed exactly where they are given,
// outlines, dashed outlines, lines and a rectangular clip, all in black. A
// page goes out when it ends, its drawing once it is packed (on a second
// thread, while the next page is drawn: by the next page's end at the
// latest); the fonts, the page tree and the cross references when the
// document finishes, so memory stays flat however long the document.
#include <cstdint>
#include <memory>
#include <span>

#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "platform/pdf/pdf_navigation.h"

class QIODevice;

// One glyph of a font: its number there, where its origin on the baseline
// goes (device units), and the character it shows, so that the text can be
// copied and searched (0 when it shows none of its own).
struct PdfGlyph {
    quint32 glyph = 0;
    double x = 0;
    double y = 0;
    char32_t code = 0;
};

// A stroked line's look: its width in device units, its ends and corners,
// and its dashes (lengths in device units, on and off in turn; none for a
// solid line).
struct PdfPen {
    double width = 1;
    bool squareCap = true;  // else flat ends
    std::span<const double> dashes;
};

class PdfDocument {
  public:
    // Writes to `out`, open for writing, strictly in order (never seeks).
    // What `out` does with a failed write is its own affair: the document
    // keeps writing, the caller checks the device.
    PdfDocument(QIODevice& out, const QString& title, const QString& creator);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Starts a page of `points` (1/72 inch): everything drawn until EndPage
    // lands on it.
    void BeginPage(QSizeF points);
    // Writes the page out (its drawing follows, see above).
    void EndPage();

    // The number to draw with `font`'s face: a face asked for again (at any
    // size) gets the number it got before. Not cheap: ask once per font and
    // keep the number. Faces without TrueType outlines are drawn as filled
    // outlines rather than embedded.
    int AddFont(const QRawFont& font);
    // Glyphs of face `font` at `size` device units per em (a QRawFont's pixel
    // size); glyphs of consecutive calls in the same font, size and baseline
    // are written as one line of text. A `slant` leans them right by that
    // part of their height: the oblique Qt makes of a face without italics.
    void DrawGlyphs(int font, double size, std::span<const PdfGlyph> glyphs, double slant = 0);
    void StrokeRect(const QRectF& rect, const PdfPen& pen);
    void StrokeLine(QPointF from, QPointF to, const PdfPen& pen);
    // Everything drawn from now on is cut to `rect` until ResetClip.
    void SetClip(const QRectF& rect);
    void ResetClip();

    // A reader's way through the document. Where height `y` (device units
    // from the sheet's top) of the open page is; no place when none is open.
    PdfPlace Here(double y) const;
    // An outline entry going to `place`, under the entry numbered `parent`
    // (-1: the top level); its number.
    int AddOutlineEntry(const QString& title, PdfPlace place, int parent = -1);
    // A link over `area` (device units) of the open page, going to `place`.
    void AddLink(const QRectF& area, PdfPlace place);
    // The pages from the open one on are labelled `prefix` and their number
    // counted from 1.
    void StartPageLabels(const QString& prefix);
    void SetAuthor(const QString& author);
    void SetSubject(const QString& subject);

    // Completes the file: the fonts (subsets of the glyphs shown), the page
    // tree, the outline and page labels, the document's title, author,
    // subject, creator and dates (also as XMP), the cross references. An
    // open page is ended first. Nothing may be drawn after it.
    void Finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};
