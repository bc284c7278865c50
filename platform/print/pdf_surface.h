#pragma once
// The printer surface: 300 device units per inch from the top left of the
// printable area, fonts measured by Qt at that resolution, the pages written
// as a PDF of our own (glyphs of embedded font subsets placed where the
// renderer puts them). Two destinations take the PDF: a file for a whole
// print command, or a CUPS queue taking each print document as one job.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QPageSize>
#include <QPdfWriter>

#include "engine/printer_surface.h"
#include "platform/fonts/font_cache.h"
#include "platform/pdf/pdf_document.h"
#include "platform/print/paper_size.h"
#include "platform/print/pdf_file_output.h"

class CheckedOutput;

class PdfPrinterSurface : public PrinterSurface {
  public:
    ~PdfPrinterSurface() override;
    PdfPrinterSurface(const PdfPrinterSurface&) = delete;
    PdfPrinterSurface& operator=(const PdfPrinterSurface&) = delete;

    // Final, so that a surface passing its calls on to this one calls
    // these directly: they come once or more for every character.
    void TextOut(int x, int y, const std::string& text) final;
    int TextWidth(const std::string& text) final;
    int TextHeight(const std::string& text) final;
    int AverageCharWidth() final;
    // Outlined with a one-unit black pen, not filled, so nothing drawn before
    // it inside is hidden; the right and bottom edges stay outside.
    void Rectangle(int x1, int y1, int x2, int y2) final;
    void DashedRectangle(int x1, int y1, int x2, int y2) final;
    void SetClipRect(int x1, int y1, int x2, int y2) final;
    void ResetClip() final;
    void NewPage() final;
    bool Printing() const final { return printing_; }
    int PageWidth() const final { return page_.area.width(); }
    int PageHeight() const final { return page_.area.height(); }
    int PrintableLeft() const final { return page_.printable.x(); }
    int PrintableTop() const final { return page_.printable.y(); }

    // An outline entry for each document, one under it for each heading; a
    // reference links its row to the heading of the latest document that
    // has headings, when that is in the same PDF. Each document's pages are
    // labelled with its title and their number within it.
    void MarkDocument(const std::string& title) override;
    void MarkHeading(const std::string& key, const std::string& title, int y) override;
    void MarkReference(const std::string& key, int y) override;

    // Ends what is still open so that the output is complete: the PDF file
    // is closed, an open job is sent with what was drawn. The destructor
    // does this too; called directly it reports a failure.
    void Finish() override = 0;

    // A character below 256 normally comes from the font's table of glyphs;
    // off, every text is laid out by Qt's shaping (tests compare the two).
    void SetGlyphRuns(bool on) { glyphRuns_ = on; }

  protected:
    explicit PdfPrinterSurface(const PageGeometry& page);

    // The paper and origin of the documents started from now on.
    void SetPage(const PageGeometry& page);
    // Starts a PDF on `output` (open for writing) titled `title`.
    void StartPainting(CheckedOutput& output, const std::string& title);
    bool Painting() const { return document_ != nullptr; }
    // Ends the page and starts the next; raises when the output failed.
    void NextPage();
    // Draws what is pending and completes the PDF.
    void StopPainting();
    // Forgets the PDF being painted without completing it.
    void DropPainting();
    // Draws what waits for the text drawn so far: its underlines.
    void FlushText();
    void RequirePrinting() const;

    bool printing_ = false;

  private:
    // An underline waiting for the text it belongs to: lines cannot go
    // inside a run of text.
    struct Underline {
        double x1, x2, y, width;
    };

    FontCache::Entry& Current() { return fonts_.Get(font_, fontNameSets_); }
    // The width of a text other than one ASCII character.
    int WidthOf(FontCache::Entry& font, const std::string& text);
    int DocumentFont(const FontCache::Entry& font);
    int DocumentFont(const QRawFont& font);
    void AddUnderline(FontCache::Entry& font, double x, double baseline, double advance);
    bool DrawFromTable(FontCache::Entry& font, int left, int baseline, const std::string& text);
    std::optional<int> TableWidth(FontCache::Entry& font, const std::string& text);
    void DrawShaped(FontCache::Entry& font, int x, int y, const QString& text);
    // Draws the characters of `text` that some installed font has, shaped,
    // from `x` on; returns the advance.
    double DrawShapedPart(FontCache::Entry& font, double x, int y, const QString& text);
    // Whether no installed font has the character (asked of Qt once each).
    bool HasNoFont(FontCache::Entry& font, char32_t code);
    // How far the body font's missing-glyph box advances.
    static double BoxAdvance(const FontCache::Entry& font);
    void Outline(int x1, int y1, int x2, int y2, const PdfPen& pen);
    void BeginPage();

    PageGeometry page_;
    // Fonts are measured on a writer of the same resolution that never writes.
    QPdfWriter measuring_{QString()};
    std::unique_ptr<PdfDocument> document_;
    CheckedOutput* output_ = nullptr;
    FontCache fonts_;
    // The document's number of each font entry and of each other face drawn.
    std::unordered_map<int, int> documentFonts_;
    std::pair<int, int> lastFont_{-1, -1};  // the entry last looked up, and its number
    std::map<QString, int> otherFonts_;
    std::vector<Underline> underlines_;
    std::vector<PdfGlyph> tableGlyphs_;  // kept for its memory
    std::unordered_map<char32_t, bool> noFont_;
    bool glyphRuns_ = true;
    // The outline entry of the current document, and the headings of the
    // latest document that has any, by key, with that document's entry.
    int documentEntry_ = -1;
    std::map<std::string, PdfPlace> headings_;
    int headingsEntry_ = -1;
};

// One PDF file for a whole print command, on the given paper or else the
// system's: every document starts on a new page of it; Finish completes the
// file and only then puts it in the place of an earlier one. Abandon (or the
// destructor before Finish) drops it and keeps the earlier file, as does a
// failed write, which raises "I/O error %d"; so does an earlier file that
// `rule` does not let it replace.
std::unique_ptr<PdfPrinterSurface> MakePdfFileSurface(
    const std::string& path, const std::optional<QPageSize>& paper = std::nullopt,
    PdfTargetRule rule = PdfTargetRule::AnyRegularFile);
// The PDF of a whole print command written straight to an open file
// descriptor that cannot be replaced afterwards (standard output); every
// write checked, the descriptor left open.
std::unique_ptr<PdfPrinterSurface> MakePdfStreamSurface(
    int fd, const std::optional<QPageSize>& paper = std::nullopt);
// Options passed through to every job of a queue: name and value as the
// scheduler knows them ("number-up", "2").
using JobOptions = std::vector<std::pair<std::string, std::string>>;
// A CUPS queue (an empty name is the default destination): every document
// is one job named after its title, on the given paper or else the queue's
// default media, its origin the top left of the printable area. A missing,
// rejecting or stopped queue and a job the scheduler refuses raise "I/O error %d".
std::unique_ptr<PdfPrinterSurface> MakeCupsQueueSurface(
    const std::string& queue, const std::optional<QPageSize>& paper = std::nullopt,
    const JobOptions& jobOptions = {});
