#pragma once
// A surface that draws nothing and measures with another surface's fonts and
// page: the page count lays a file's lines out on it without printing them.
#include <string>

#include "engine/printer_surface.h"

class MeasuringSurface final : public PrinterSurface {
  public:
    explicit MeasuringSurface(PrinterSurface& real) : real_(real) { font_ = real.Font(); }

    void TextOut(int, int, const std::string&) override {}
    int TextWidth(const std::string& text) override {
        UseFont();
        return real_.TextWidth(text);
    }
    int TextHeight(const std::string& text) override {
        UseFont();
        return real_.TextHeight(text);
    }
    int AverageCharWidth() override {
        UseFont();
        return real_.AverageCharWidth();
    }
    void Rectangle(int, int, int, int) override {}
    void BeginDoc(const std::string&) override { printing_ = true; }
    void NewPage() override {}
    void EndDoc() override { printing_ = false; }
    bool Printing() const override { return printing_; }
    int PageWidth() const override { return real_.PageWidth(); }
    int PageHeight() const override { return real_.PageHeight(); }
    int PrintableLeft() const override { return real_.PrintableLeft(); }
    int PrintableTop() const override { return real_.PrintableTop(); }

  private:
    // The real surface takes this one's font; its name only when it differs,
    // so that the real surface's font lookups stay cheap.
    void UseFont() {
        if (real_.Font().name != font_.name)
            real_.SetFontName(font_.name);
        real_.SetFontSize(font_.size);
        real_.SetFontStyle(font_.style);
    }

    PrinterSurface& real_;
    bool printing_ = false;
};
