#pragma once
// Prn: the printer text channel. It lays written text out line by line on a
// printer surface, drawing each write in the font current when the write ends.
// Its lines run from the printable area's left edge to its right edge.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/printer_surface.h"

class TextChannel {
  public:
    // Binds the channel (closed) to a surface.
    void Assign(PrinterSurface* surface);
    // Opens for writing: begins the document and its first page at the
    // printable area's top left.
    void Rewrite(const std::string& title);
    void Write(const std::string& text);
    void Write(char c) { Write(std::string(1, c)); }
    // The text right-aligned in a field of `width` characters, padded with blanks.
    void WriteRightAligned(const std::string& text, int width);
    void WriteLn();
    // Ends the document.
    void Close();
    bool IsOpen() const { return open_; }
    // Closed and unbound, as at program start.
    void Reset();

    int X() const { return x_; }
    int Y() const { return y_; }
    int LineHeight() const { return lineHeight_; }

  private:
    // A font as the surface holds it: its name settings, size and style.
    struct FontKey {
        unsigned nameSets;
        int size;
        int style;
        bool operator==(const FontKey&) const = default;
    };
    // The longest prefix of a piece that fits before the page width, and its width.
    struct Fit {
        std::size_t length;
        int width;
    };
    // What the surface said of one font: its line height and the widths of
    // the characters below 128 (-1 until asked). A listing writes a
    // character at a time, and both depend on the font only.
    struct KnownFont {
        SurfaceFont font;
        int height;
        std::array<int, 128> widths;
    };
    // The surface's current font, found again by value after its name is set.
    KnownFont& CurrentFont() {
        const SurfaceFont& font = surface_->Font();
        const FontKey key{surface_->FontNameSets(), font.size, font.style};
        return currentKnown_ && key == currentKey_ ? knownFonts_[currentAt_] : FindFont(key);
    }
    KnownFont& FindFont(const FontKey& key);
    int PieceWidth(const std::string& piece) {
        if (piece.size() != 1 || static_cast<unsigned char>(piece[0]) >= 128)
            return surface_->TextWidth(piece);
        int& width = CurrentFont().widths[static_cast<unsigned char>(piece[0])];
        if (width < 0)
            width = surface_->TextWidth(piece);
        return width;
    }
    // The surface's line height for the current font.
    int FontHeight() {
        int& height = CurrentFont().height;
        if (height < 0)
            height = surface_->TextHeight("0");
        return height;
    }
    void DrawPiece(const std::string& piece) {
        if (piece.empty())
            return;
        const int whole = PieceWidth(piece);
        // Most pieces fit whole on the line.
        if (whole <= surface_->PageWidth() - x_)
            DrawPart(piece, whole);
        else
            WrapPiece(piece, whole);
    }
    // Draws a piece `whole` wide that does not fit, on as many lines as it takes.
    void WrapPiece(const std::string& piece, int whole);
    // Draws a part of a piece that fits, `width` wide, where the line has got to.
    void DrawPart(const std::string& part, int width) {
        surface_->TextOut(x_, y_, part);
        // Measured once: the width that made the part fit is the one it takes.
        x_ += width;
        const int height = FontHeight();
        if (height > lineHeight_)
            lineHeight_ = height + 2;
        drewOnLine_ = true;
    }
    // `whole` is the width of the whole piece, which does not fit.
    Fit FittingPart(const std::string& piece, int whole) const;
    // A new surface or document may measure its fonts otherwise.
    void ForgetFonts();
    void LineFeed();
    void FormFeed();
    void Tab();
    // The input/output test after every operation.
    void Check() const {
        if (surface_ == nullptr || !open_ || !surface_->Printing())
            Fail();
    }
    [[noreturn]] void Fail() const;

    PrinterSurface* surface_ = nullptr;
    bool open_ = false;
    int x_ = 0;
    int y_ = 0;
    int lineHeight_ = 0;
    bool drewOnLine_ = false;
    // The fonts met, and which of them was current last.
    std::vector<KnownFont> knownFonts_;
    bool currentKnown_ = false;
    FontKey currentKey_{};
    std::size_t currentAt_ = 0;
};
