#pragma once
// Reading printed PDFs back with poppler's command-line tools, as a reader
// of the output would: its text, its fonts, its pages and how they look.
#include <string>
#include <vector>

#include <QImage>

struct PdfFont {
    std::string name;  // without the subset prefix
    bool embedded = false;
    bool subset = false;  // named with a subset tag
};

// Output of a tool run, empty when it failed; `ok` tells which.
struct ToolResult {
    bool ok = false;
    std::string output;
};

ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments);
// Text of the whole file (page 0) or of one page, in reading order.
std::string PdfText(const std::string& path, int page = 0);
std::vector<PdfFont> PdfFonts(const std::string& path);
// Number of pages, or -1 when the file is no readable PDF.
int PdfPageCount(const std::string& path);
// One page rendered in grey levels at `dpi`; null when rendering failed.
QImage RenderPdfPage(const std::string& path, int page, int dpi);

// A word as `pdftotext -bbox` finds it: its text and its box in points
// (xMin, yMin, xMax, yMax).
struct PdfWord {
    std::string text;
    double box[4];
};
std::vector<PdfWord> PdfWords(const std::string& path);
// The words of each page, with their text unescaped, and each page's size in points.
struct PdfPageWords {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
};
std::vector<PdfPageWords> PdfWordsByPage(const std::string& path);
// Expects the words pdftotext finds in two files to be the same words in the
// same boxes, to a hundredth of a point, and more than `atLeast` of them.
void ExpectSameWords(const std::string& expectedPath, const std::string& actualPath,
                     std::size_t atLeast);
// Pixels of rendering `a` (grey levels) that differ by more than `tolerance`
// from the pixel of `b` in the same place and from its neighbours within
// `slack` pixels in every direction; -1 when the sizes differ.
int PixelsApart(const QImage& a, const QImage& b, int tolerance, int slack = 0);
// Pixels darker than middle grey inside `area`.
int InkedPixels(const QImage& page, const QRect& area);
