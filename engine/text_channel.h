#pragma once
// Prn: the printer text channel. It lays written text out line by line on a
// printer surface, drawing each write in the font current when the write ends.
#include <cstddef>
#include <string>

class PrinterSurface;

class TextChannel {
  public:
    // Binds the channel (closed) to a surface.
    void Assign(PrinterSurface* surface);
    // Opens for writing: begins the document and its first page at (0, 0).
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
    // The longest prefix of a piece that fits before the page width, and its width.
    struct Fit {
        std::size_t length;
        int width;
    };
    void DrawPiece(const std::string& piece);
    // Draws a part of a piece that fits, `width` wide, where the line has got to.
    void DrawPart(const std::string& part, int width);
    Fit FittingPart(const std::string& piece) const;
    void LineFeed();
    void FormFeed();
    void Tab();
    void Check() const;  // the input/output test after every operation

    PrinterSurface* surface_ = nullptr;
    bool open_ = false;
    int x_ = 0;
    int y_ = 0;
    int lineHeight_ = 0;
    bool drewOnLine_ = false;
};
