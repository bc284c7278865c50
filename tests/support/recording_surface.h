#pragma once
// A printer surface for tests: records every operation with the font in force
// and measures with the same font metrics as the real printer surface.
#include <optional>
#include <string>
#include <vector>

#include "engine/printer_surface.h"

// A clip rectangle, right and bottom edges outside.
struct ClipBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const ClipBox&) const = default;
};

struct SurfaceOp {
    enum Kind { Text, Rect, DashedRect, NewPage, BeginDoc, EndDoc } kind;
    int x = 0, y = 0, x2 = 0, y2 = 0;
    std::string text;  // the text drawn, or the document title
    SurfaceFont font;
    std::optional<ClipBox> clip;  // the clip in force when it was drawn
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
    void DashedRectangle(int x1, int y1, int x2, int y2) override;
    void SetClipRect(int x1, int y1, int x2, int y2) override;
    void ResetClip() override { clip_.reset(); }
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
    void Record(SurfaceOp op);

    int pageWidth_;
    int pageHeight_;
    bool printing_ = false;
    std::optional<ClipBox> clip_;
};
