/*
 * Finds the paper to print on and turns it into page geometry in device units. SystemPaper tries
 * $PAPERSIZE, then the first meaningful line of /etc/papersize, both through PaperNamed, then the
 * C library's LC_PAPER, and falls back to A4. WholeSheet, PdfPage and PrintableArea turn a paper
 * into a PageGeometry, and PdfPage is PrintableArea with PdfMargin on every side.
 */
#include "platform/print/paper_size.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include <langinfo.h>
#include <locale.h>

#include <QByteArray>

#include "platform/fonts/printer_fonts.h"

namespace {

// The extent of the page layout: the frame ends at x = 2400, the footer line
// that starts at y = 3080 by 3120.
constexpr int LayoutWidth = 2400;
constexpr int LayoutHeight = 3120;

struct NamedPaper {
    const char* name;
    QPageSize::PageSizeId id;
};

// PaperNamed lowercases the name before comparing, so every name here is lowercase.
const NamedPaper Papers[] = {
    {"a3", QPageSize::A3},           {"a4", QPageSize::A4},
    {"a5", QPageSize::A5},           {"b4", QPageSize::B4},
    {"b5", QPageSize::B5},           {"letter", QPageSize::Letter},
    {"legal", QPageSize::Legal},     {"executive", QPageSize::Executive},
    {"tabloid", QPageSize::Tabloid}, {"ledger", QPageSize::Ledger},
};

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    // The length runs from the first to the last non-blank character inclusive: "  a4\n" gives
    // first 2 and last 3, so "a4".
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The first line of the file that is neither empty nor a comment.
std::string PaperFileName(const char* path) {
    // A missing or unreadable file yields no lines and so an empty name, which PaperNamed rejects.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        if (!line.empty() && line.front() != '#')
            return line;
    }
    return "";
}

// The locale's paper in millimetres, as the C library knows it.
QPageSize LocalePaper() {
    // An empty locale name takes LC_PAPER from the environment, and only the paper category is
    // loaded.
    const locale_t locale = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return {};
    // These two items are numbers handed back in the place of a pointer.
    const auto width =
        static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
    const auto height =
        static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
    // Freed before the checks, so neither return path keeps the locale.
    freelocale(locale);
    if (width <= 0 || height <= 0)
        return {};
    // FuzzyMatch lets a size close to a standard one become that standard paper.
    return QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(),
                     QPageSize::FuzzyMatch);
}

}  // namespace

QPageSize PaperNamed(const std::string& name) {
    // " Letter" and "LETTER" both match "letter".
    std::string lower = Trimmed(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const NamedPaper& paper : Papers)
        if (lower == paper.name)
            return QPageSize(paper.id);
    return {};
}

QPageSize SystemPaper() {
    // A set but unknown $PAPERSIZE falls through to the next source instead of failing.
    if (const char* name = std::getenv("PAPERSIZE"); name != nullptr)
        if (const QPageSize paper = PaperNamed(name); paper.isValid())
            return paper;
    if (const QPageSize paper = PaperNamed(PaperFileName("/etc/papersize")); paper.isValid())
        return paper;
    if (const QPageSize paper = LocalePaper(); paper.isValid())
        return paper;
    return QPageSize(QPageSize::A4);
}

PageGeometry WholeSheet(const QPageSize& paper) {
    return {paper, QPoint(0, 0), paper.sizePixels(DeviceUnitsPerInch), QPoint(0, 0)};
}

PageGeometry PdfPage(const QPageSize& paper) {
    return PrintableArea(paper, QMargins(PdfMargin, PdfMargin, PdfMargin, PdfMargin));
}

PageGeometry PrintableArea(const QPageSize& paper, const QMargins& margins) {
    const QSize sheet = paper.sizePixels(DeviceUnitsPerInch);
    const int right = sheet.width() - margins.right();
    const int bottom = sheet.height() - margins.bottom();
    // max(margin, 0) keeps clamp's upper bound at or above its lower one, so a negative margin
    // never breaks clamp's precondition. For example, Letter (2550 units wide) with 150-unit
    // margins gives right = 2400, origin x = clamp(0, 0, 150) = 0, printable x = 150 and an area
    // 2400 wide.
    const QPoint origin(std::clamp(right - LayoutWidth, 0, std::max(margins.left(), 0)),
                        std::clamp(bottom - LayoutHeight, 0, std::max(margins.top(), 0)));
    const QPoint printable(std::max(margins.left(), 0) - origin.x(),
                           std::max(margins.top(), 0) - origin.y());
    return {paper, origin, QSize(right - origin.x(), bottom - origin.y()), printable};
}
