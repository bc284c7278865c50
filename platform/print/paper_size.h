#pragma once
// The paper a destination prints on and where on it the surface's origin
// lies, in device units (300 per inch).
#include <string>

#include <QMargins>
#include <QPageSize>
#include <QPoint>
#include <QSize>

struct PageGeometry {
    QPageSize paper;
    QPoint origin;  // the surface's (0, 0) on the sheet
    QSize area;     // the page the surface reports: from the origin to the printable edge
    // The printable area's top left from the origin: not (0, 0) where the
    // origin moved toward the sheet's corner for the page layout.
    QPoint printable;
};

// A PDF may be printed later on any printer: it keeps a quarter inch clear on every side.
constexpr int PdfMargin = 75;

// The system's paper: $PAPERSIZE, then /etc/papersize, then the locale's
// LC_PAPER, else A4. A name the program does not know is passed over.
QPageSize SystemPaper();
// A paper by the names the system's settings use ("a4", "letter"); an
// invalid size when the name is unknown.
QPageSize PaperNamed(const std::string& name);
// The whole sheet from its top left.
PageGeometry WholeSheet(const QPageSize& paper);
// A PDF's page: the sheet less PdfMargin on every side, its origin as PrintableArea places it.
PageGeometry PdfPage(const QPageSize& paper);
// The printable area inside a printer's margins (device units). The origin
// is its top left, moved towards the sheet's corner only as far as the page
// layout (2400 units wide, its footer ending by 3120) needs to stay inside
// the printable area.
PageGeometry PrintableArea(const QPageSize& paper, const QMargins& margins);
