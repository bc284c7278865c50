#pragma once
// Passes every drawing operation on to the real destination and reports the
// progress of the print documents on a stream, page by page. The destination
// outlives the print commands of one command line: its owner completes it
// after the last file, so Finish here does nothing.
#include <ostream>

#include "engine/printer_surface.h"
#include "platform/print/pdf_surface.h"

class ProgressSurface : public PrinterSurface {
  public:
    ProgressSurface(PdfPrinterSurface& destination, std::ostream& report)
        : destination_(destination), report_(report) {}

    void TextOut(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    int AverageCharWidth() override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void DashedRectangle(int x1, int y1, int x2, int y2) override;
    void SetClipRect(int x1, int y1, int x2, int y2) override;
    void ResetClip() override { destination_.ResetClip(); }
    void BeginDoc(const std::string& title) override;
    void NewPage() override;
    void EndDoc() override;
    void MarkDocument(const std::string& title) override { destination_.MarkDocument(title); }
    void MarkHeading(const std::string& key, const std::string& title, int y) override {
        destination_.MarkHeading(key, title, y);
    }
    // The link is one line of the current font high.
    void MarkReference(const std::string& key, int y) override {
        Destination().MarkReference(key, y);
    }
    bool Printing() const override { return destination_.Printing(); }
    int PageWidth() const override { return destination_.PageWidth(); }
    int PageHeight() const override { return destination_.PageHeight(); }

  private:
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
    unsigned forwardedNameSets_ = ~0U;  // the first call always forwards it
};
