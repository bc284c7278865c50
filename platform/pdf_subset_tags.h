#pragma once
// Qt embeds only the glyphs a PDF uses, but names the fonts as if they were
// embedded whole: readers then take the subset for the full font. The PDF
// convention is a tag of six capital letters and "+" before the font's name;
// Qt puts one in each font's descriptor, and this gives the fonts that name.
#include <QByteArray>
#include <QString>

// The PDF with its fonts renamed; unchanged when it is not laid out as Qt
// writes it (one cross-reference table, fonts as plain objects).
QByteArray TagFontSubsets(const QByteArray& pdf);
// Rewrites the file in place; false when it cannot be read or written.
bool TagFontSubsetsInFile(const QString& path);
