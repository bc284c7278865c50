/*
 * Checks that PDFs printed through the file surface name each embedded font as a tagged subset
 * (six capitals and "+") while the file stays whole. PrintThreeStyles writes the same line in
 * regular, bold and italic, then a second page. The first test checks the pdffonts listing, the
 * font records, the cross-reference offsets, the text and a render. The other two feed
 * TagFontSubsets an already tagged file and inputs it cannot parse, and expect each back byte for
 * byte.
 */
#include "platform/pdf_subset_tags.h"

#include <regex>
#include <string>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/qt_surface.h"
#include "tests/support/pdf_tools.h"

namespace {

QByteArray ReadAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    // An unreadable file gives an empty array, which fails the startxref assertion below rather
    // than reading out of range.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry of the cross-reference table points at its own object, and
// startxref at the table: the file's structure survived the renaming.
void ExpectConsistentCrossReferences(const QByteArray& pdf) {
    const qsizetype start = pdf.lastIndexOf("startxref");
    ASSERT_GT(start, 0);
    // Skips the 9 bytes of "startxref"; the first trimmed line after it is the table's byte
    // offset.
    const qsizetype table = pdf.mid(start + 9).trimmed().split('\n').front().toLongLong();
    ASSERT_TRUE(pdf.mid(table).startsWith("xref\n0 "));
    // table + 7 steps past "xref\n0 " to the object count on the section header.
    const qsizetype countEnd = pdf.indexOf('\n', table + 7);
    const int count = pdf.mid(table + 7, countEnd - table - 7).trimmed().toInt();
    ASSERT_GT(count, 10);
    for (int i = 1; i < count; ++i) {
        // Each entry is 20 bytes: a 10-digit offset, a space, a 5-digit generation, a space, the
        // type at index 17 and two end-of-line bytes. Entry 0 is the free-list head, so the loop
        // starts at 1.
        const QByteArray entry = pdf.mid(countEnd + 1 + 20 * i, 20);
        ASSERT_EQ(entry[17], 'n') << i;
        const qsizetype offset = entry.left(10).toLongLong();
        EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(i) + " 0 obj")) << i;
    }
}

std::string PrintThreeStyles(const std::string& path) {
    auto surface = MakePdfFileSurface(path);
    surface->BeginDoc("UNIT1.PAS");
    const int styles[] = {0, StyleBold, StyleItalic};
    int y = 100;
    for (const int style : styles) {
        surface->SetFontStyle(style);
        surface->TextOut(325, y, "procedure TForm1.Print;");
        y += 52;
    }
    surface->NewPage();
    surface->TextOut(325, 100, "second page");
    surface->EndDoc();
    surface->Finish();
    return path;
}

TEST(PdfSubsetTags, PrintedFontsAreNamedAsTheSubsetsTheyAre) {
    QTemporaryDir dir;
    const std::string path = PrintThreeStyles(dir.filePath("tagged.pdf").toStdString());
    const ToolResult listing = RunTool("pdffonts", {path});
    ASSERT_TRUE(listing.ok);
    // Six capital letters and "+" before each name.
    const std::regex tagged("\\n[A-Z]{6}\\+LiberationSerif");
    // Three tagged names are expected, one per style printed.
    EXPECT_EQ(
        std::distance(std::sregex_iterator(listing.output.begin(), listing.output.end(), tagged),
                      std::sregex_iterator()),
        3)
        << listing.output;
    const std::vector<PdfFont> fonts = PdfFonts(path);
    ASSERT_EQ(fonts.size(), 3U);
    for (const PdfFont& f : fonts) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(f.embedded);
        EXPECT_TRUE(f.subset);
    }
    ExpectConsistentCrossReferences(ReadAll(path));
    // Still a whole PDF with its text.
    EXPECT_EQ(PdfPageCount(path), 2);
    EXPECT_NE(PdfText(path, 1).find("procedure TForm1.Print;"), std::string::npos);
    EXPECT_NE(PdfText(path, 2).find("second page"), std::string::npos);
    EXPECT_FALSE(RenderPdfPage(path, 1, 50).isNull());
}

TEST(PdfSubsetTags, TaggingTwiceChangesNothing) {
    QTemporaryDir dir;
    const QByteArray once = ReadAll(PrintThreeStyles(dir.filePath("once.pdf").toStdString()));
    ASSERT_FALSE(once.isEmpty());
    EXPECT_EQ(TagFontSubsets(once), once);
}

TEST(PdfSubsetTags, LeavesWhatItDoesNotRecogniseAsItIs) {
    // The third case points startxref past the end; the fourth has a count that is not a number.
    const QByteArray cases[] = {
        "",
        "not a pdf at all",
        "%PDF-1.4\n1 0 obj\n<< /BaseFont /X >>\nendobj\nstartxref\n999999\n%%EOF\n",
        "%PDF-1.4\nxref\n0 x\nstartxref\n9\n%%EOF\n",
    };
    for (const QByteArray& pdf : cases) {
        SCOPED_TRACE(pdf.toStdString());
        EXPECT_EQ(TagFontSubsets(pdf), pdf);
    }
}

}  // namespace
