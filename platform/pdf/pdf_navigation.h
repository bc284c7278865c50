#pragma once
// What lets a reader find their way in a PDF besides its pages: the outline
// (bookmarks), link annotations, page labels, and the document's metadata in
// its information dictionary and as an XMP stream.
#include <string>
#include <vector>

#include <QDateTime>
#include <QRectF>
#include <QString>

class PdfOutput;

// A place a reader can be taken to: a page (its index in the document) and
// a height on it, in points from the page's bottom.
struct PdfPlace {
    int page = -1;
    double top = 0;
};

struct PdfOutlineEntry {
    QString title;
    PdfPlace place;
    int parent = -1;  // the index of the entry it belongs to; -1 the top level
};

// From the page `firstPage` on, pages are labelled `prefix` followed by
// their number counted from 1 (until the next range).
struct PdfPageLabels {
    int firstPage = 0;
    QString prefix;
};

struct PdfMetadata {
    QString title;
    QString author;
    QString subject;
    QString creator;
    QDateTime created;
};

// A link over `area` (points, PDF user space) going to `place`.
struct PdfLink {
    QRectF area;
    PdfPlace place;
};

// Writes the outline's entries; the value of the catalog's /Outlines (a
// reference), or nothing when there are none. An entry whose place is on no
// page is left out, with the entries under it. Entries with entries of their
// own start closed, so that a reader sees every top-level entry at once.
std::string WriteOutline(PdfOutput& out, const std::vector<PdfOutlineEntry>& entries,
                         const std::vector<int>& pageObjects);
// The value of the catalog's /PageLabels; nothing when there are no ranges.
std::string PageLabelsDictionary(const std::vector<PdfPageLabels>& ranges);
// The link annotations of one page, each written as an object; the value of
// the page's /Annots, or nothing when there are none. `pageObjects` holds the
// object number of every page a link may go to.
std::string WriteLinks(PdfOutput& out, const std::vector<PdfLink>& links,
                       const std::vector<int>& pageObjects);
// The entries of the information dictionary, between its "<<" and ">>".
std::string InfoEntries(const PdfMetadata& metadata);
// The same as an XMP packet, for the catalog's /Metadata stream.
std::string XmpPacket(const PdfMetadata& metadata);
