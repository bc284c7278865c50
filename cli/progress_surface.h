#pragma once
// Passes every drawing operation on to the real destination and reports the
// progress of the print documents on a stream, page by page. The destination
// outlives the print commands of one command line: its owner completes it
// after the last file, so Finish here does nothing.
//
// With a page range, the pages are counted over the whole run and only those
// in the range reach the destination; the others are laid out the same way,
// measured by the destination, and dropped.
#include <optional>
#include <ostream>

#include "cli/page_range.h"
#include "engine/printer_surface.h"
#include "platform/print/pdf_surface.h"

// The pages of a whole run, counted across its print commands.
struct PageSelection {
    PageRange range;
    int page = 0;     // the running page being drawn
    int written = 0;  // pages that reached the destination
};

class ProgressSurface : public PrinterSurface {
  public:
    ProgressSurface(PdfPrinterSurface& destination, std::ostream& report,
                    PageSelection* selection = nullptr)
        : destination_(destination), report_(report), selection_(selection) {}

    void TextOut(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    int AverageCharWidth() override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void DashedRectangle(int x1, int y1, int x2, int y2) override;
    void SetClipRect(int x1, int y1, int x2, int y2) override;
    void ResetClip() override {
        if (Drawing())
            destination_.ResetClip();
    }
    void BeginDoc(const std::string& title) override;
    void NewPage() override;
    void EndDoc() override;
    bool Printing() const override { return printing_; }
    // A reader's marks go with the pages that are written.
    void MarkDocument(const std::string& title) override {
        if (Drawing())
            destination_.MarkDocument(title);
    }
    void MarkHeading(const std::string& key, const std::string& title, int y) override {
        if (Drawing())
            destination_.MarkHeading(key, title, y);
    }
    // The link is one line of the current font high.
    void MarkReference(const std::string& key, int y) override {
        if (Drawing())
            Destination().MarkReference(key, y);
    }
    int PageWidth() const override { return destination_.PageWidth(); }
    int PageHeight() const override { return destination_.PageHeight(); }
    int PrintableLeft() const override { return destination_.PrintableLeft(); }
    int PrintableTop() const override { return destination_.PrintableTop(); }

  private:
    // Whether the page being drawn goes to the destination.
    bool Drawing() const { return destinationPrinting_ && (!selection_ || inRange_); }
    // Starts the next running page: on the destination when it is wanted.
    void StartPage();

    // The destination draws in the font this surface holds. Asked once or
    // more for every character, so the name is passed on only when it was
    // set: setting it tells the destination to look its font up again.
    PdfPrinterSurface& Destination() {
        if (forwardedNameSets_ != fontNameSets_) {
            destination_.SetFontName(font_.name);
            forwardedNameSets_ = fontNameSets_;
        }
        destination_.SetFontSize(font_.size);
        destination_.SetFontStyle(font_.style);
        return destination_;
    }

    PdfPrinterSurface& destination_;
    std::ostream& report_;
    std::string title_;
    int pages_ = 0;
    PageSelection* selection_;
    bool printing_ = false;
    bool destinationPrinting_ = false;
    bool inRange_ = true;
    unsigned forwardedNameSets_ = ~0U;  // the first call always forwards it
};
