#pragma once
// Reading printed PDFs back with poppler's command-line tools, as a reader
// of the output would: its text, its fonts, its pages and how they look.
#include <string>
#include <vector>

#include <QImage>
#include <QJsonObject>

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
// Of the whole file (page 0) or of one page.
std::vector<PdfWord> PdfWords(const std::string& path, int page = 0);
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

// The structure of a file as `qpdf --json` shows it (outlines, page labels,
// pages and every object); an empty object when qpdf cannot read the file.
QJsonObject PdfStructure(const std::string& path);
// The value of object `reference` ("12 0 R") of that structure, or a
// stream's dictionary.
QJsonObject PdfObject(const QJsonObject& structure, const QString& reference);
// The data of stream object `reference` as the file holds it.
std::string PdfStreamData(const std::string& path, const QString& reference);
// What `program` with `arguments` writes to its standard error.
std::string ToolErrors(const std::string& program, const std::vector<std::string>& arguments);

// An outline entry read back: its title, the page it goes to (1-based) and
// the height there (points from the page's bottom), its entries.
struct PdfOutlineItem {
    std::string title;
    int page = 0;
    double top = 0;
    std::vector<PdfOutlineItem> kids;
};
std::vector<PdfOutlineItem> PdfOutline(const QJsonObject& structure);
// Each page's label, as a reader's page box shows it.
std::vector<std::string> PdfPageLabelTexts(const QJsonObject& structure);
// A link annotation read back: the page it is on (1-based), its rectangle
// (points: x1 y1 x2 y2) and where it goes.
struct PdfLinkItem {
    int page = 0;
    double rect[4] = {0, 0, 0, 0};
    int targetPage = 0;
    double targetTop = 0;
};
std::vector<PdfLinkItem> PdfLinks(const QJsonObject& structure);
