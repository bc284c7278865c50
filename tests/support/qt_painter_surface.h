#pragma once
// A printer surface that draws through Qt's own painter onto Qt's PDF writer,
// one drawText per text out: the reference the program's PDF is held against,
// so that tests can show our pages put every glyph and line where Qt does.
#include <memory>
#include <string>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "engine/printer_surface.h"

class QtPainterSurface : public PrinterSurface {
  public:
    // A PDF at `path` on A4, origin where the program's PDF has it.
    explicit QtPainterSurface(const std::string& path);

    void TextOut(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    int AverageCharWidth() override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void DashedRectangle(int x1, int y1, int x2, int y2) override;
    void SetClipRect(int x1, int y1, int x2, int y2) override;
    void ResetClip() override;
    void BeginDoc(const std::string& title) override;
    void NewPage() override;
    void EndDoc() override;
    bool Printing() const override { return printing_; }
    void Finish() override;
    int PageWidth() const override;
    int PageHeight() const override;

  private:
    QFont Resolved() const;
    void Outline(int x1, int y1, int x2, int y2, const QPen& pen);

    QPdfWriter writer_;
    QPainter painter_;
    bool printing_ = false;
};
