#pragma once
// The printer surface on a QPrinter: 300 device units per inch from the
// paper's top left, fonts measured on the printer device. Two destinations
// make it: a PDF file for a whole print command, or a CUPS queue taking each
// print document as one job.
#include <memory>
#include <string>

#include <QPainter>
#include <QPrinter>

#include "engine/printer_surface.h"
#include "platform/font_cache.h"
#include "platform/glyph_run_batch.h"

enum class PaperSize { A4, Letter };

class QtPrinterSurface : public PrinterSurface {
  public:
    ~QtPrinterSurface() override;
    QtPrinterSurface(const QtPrinterSurface&) = delete;
    QtPrinterSurface& operator=(const QtPrinterSurface&) = delete;

    void TextOut(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    int AverageCharWidth() override;
    // Outlined with a one-unit black pen, not filled, so nothing drawn before
    // it inside is hidden; the right and bottom edges stay outside.
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void DashedRectangle(int x1, int y1, int x2, int y2) override;
    void SetClipRect(int x1, int y1, int x2, int y2) override;
    void ResetClip() override;
    void NewPage() override;
    bool Printing() const override { return printing_; }
    int PageWidth() const override;
    int PageHeight() const override;

    // Ends what is still open so that the output is complete: the PDF file
    // is closed, an open job is sent with what was drawn. The destructor
    // does this too; called directly it reports a failure.
    virtual void Finish() = 0;

    // Consecutive texts of one font on one line normally go out as one glyph
    // run; off, every text out is drawn on its own (tests compare the two).
    void SetGlyphRuns(bool on) { glyphRuns_ = on; }

  protected:
    explicit QtPrinterSurface(PaperSize paper);

    // Paper, full page and resolution; again after the printer is changed,
    // since choosing a printer brings its own defaults.
    void SetUpDevice();
    void StartPainting();
    // Draws what is pending and ends the painter; false when the output
    // could not be completed.
    bool StopPainting();
    void FlushText();
    void RequirePrinting() const;

    QPrinter printer_{QPrinter::HighResolution};
    QPainter painter_;
    bool printing_ = false;

  private:
    const FontCache::Entry& Current();
    void Outline(int x1, int y1, int x2, int y2, const QPen& pen);

    PaperSize paper_;
    FontCache fonts_;
    GlyphRunBatch pending_;
    bool glyphRuns_ = true;
};

// One PDF file for a whole print command: every document starts on a new
// page of it; Finish (or the destructor) completes the file.
std::unique_ptr<QtPrinterSurface> MakePdfFileSurface(const std::string& path,
                                                     PaperSize paper = PaperSize::A4);
// A CUPS queue (an empty name is the default destination): every document
// is one job named after its title. A missing, rejecting or stopped queue and
// a job the scheduler refuses raise "I/O error %d".
std::unique_ptr<QtPrinterSurface> MakeCupsQueueSurface(const std::string& queue,
                                                       PaperSize paper = PaperSize::A4);
// The destination chosen in a print dialog: its output file when it has one,
// else its printer; A4 unless the dialog chose Letter.
std::unique_ptr<QtPrinterSurface> MakeChosenPrinterSurface(const QPrinter& chosen);
