#pragma once
// A printer surface for tests: records every operation with the font in force
// and measures with the same font metrics as the real printer surface.
#include <string>
#include <vector>

#include "engine/printer_surface.h"

struct SurfaceOp {
    enum Kind { Text, Rect, NewPage, BeginDoc, EndDoc } kind;
    int x = 0, y = 0, x2 = 0, y2 = 0;
    std::string text;  // the text drawn, or the document title
    SurfaceFont font;
};

class RecordingSurface : public PrinterSurface {
  public:
    RecordingSurface(int pageWidth = 2479, int pageHeight = 3508)
        : pageWidth_(pageWidth), pageHeight_(pageHeight) {}

    void TextOut(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    int AverageCharWidth() override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void BeginDoc(const std::string& title) override;
    void NewPage() override;
    void EndDoc() override;
    bool Printing() const override { return printing_; }
    int PageWidth() const override { return pageWidth_; }
    int PageHeight() const override { return pageHeight_; }

    std::vector<SurfaceOp> ops;
    // Texts drawn, in order (convenience for assertions).
    std::vector<std::string> Texts() const;
    int Count(SurfaceOp::Kind kind) const;

  private:
    int pageWidth_;
    int pageHeight_;
    bool printing_ = false;
};
