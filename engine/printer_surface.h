#pragma once
// What the program needs of a printer: a drawing surface in device units
// (300 per inch, origin at the page's top left, y downwards) with one current
// font that the surface and the text channel share.
#include <string>

enum FontStyleBit { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4 };

struct SurfaceFont {
    std::string name = "Times New Roman";
    int size = 10;  // points
    int style = 0;  // bit set of FontStyleBit
    bool operator==(const SurfaceFont&) const = default;
};

class PrinterSurface {
  public:
    virtual ~PrinterSurface() = default;

    const SurfaceFont& Font() const { return font_; }
    void SetFontName(const std::string& name) {
        font_.name = name;
        ++fontNameSets_;
    }
    void SetFontSize(int size) { font_.size = size; }
    // How often the font's name was set: while it, the size and the style
    // stay the same, so does the font.
    unsigned FontNameSets() const { return fontNameSets_; }
    void SetFontStyle(int style) { font_.style = style; }

    // Text is UTF-8; (x, y) is the top left of the text.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    virtual int TextWidth(const std::string& text) = 0;
    // The height of a line in the current font, whatever the text.
    virtual int TextHeight(const std::string& text) = 0;
    // Average character width of the current font, for the channel's tab stops.
    virtual int AverageCharWidth() = 0;
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    // For drawings (the form picture): an outline in dashes, and a clip that
    // keeps everything drawn inside its rectangle until it is reset. A surface
    // that cannot do either draws a plain outline and does not clip.
    virtual void DashedRectangle(int x1, int y1, int x2, int y2) { Rectangle(x1, y1, x2, y2); }
    virtual void SetClipRect(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
    virtual void ResetClip() {}

    // One print document: BeginDoc starts its first page, NewPage ends a page
    // and starts the next, EndDoc ends the document. Beginning a document
    // while one is open raises "Printing in progress".
    virtual void BeginDoc(const std::string& title) = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    virtual bool Printing() const = 0;
    // Completes the output of the whole print command (a PDF file is closed);
    // raises the I/O error when that fails.
    virtual void Finish() {}
    // The print command failed or the user stopped it: a destination that can
    // give its output up does (a PDF file is not written and the earlier file
    // stays as it was; a queue job not yet sent is cancelled); any other
    // completes it as Finish does.
    virtual void Abandon() { Finish(); }

    // Marks for a reader's way through the output (a PDF's outline and
    // links); a surface without such things lets them pass. A document just
    // begun is `title` in a table of contents.
    virtual void MarkDocument(const std::string& /*title*/) {}
    // A procedure heading `title` on the row at `y` of the current page,
    // known to later references by `key`.
    virtual void MarkHeading(const std::string& /*key*/, const std::string& /*title*/, int /*y*/) {}
    // The row at `y` of the current page refers to the heading known by `key`.
    virtual void MarkReference(const std::string& /*key*/, int /*y*/) {}

    // The printable area in device units: its right and bottom edges from
    // the origin, and its top left, which lies right of and below the origin
    // where the origin moved toward the sheet's corner to fit the page layout.
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    virtual int PrintableLeft() const { return 0; }
    virtual int PrintableTop() const { return 0; }

  protected:
    SurfaceFont font_;
    // Counts the settings of the font's name, so that a surface that asks for
    // its font once per character can tell without comparing names whether the
    // name may have changed.
    unsigned fontNameSets_ = 0;
};
