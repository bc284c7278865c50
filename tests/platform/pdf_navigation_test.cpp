// The PDF writer's way through a document for a reader: outline, links,
// page labels and metadata, read back with qpdf and checked by mupdf too.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "platform/pdf/pdf_document.h"
#include "tests/support/pdf_tools.h"

namespace {

// Writes small PDFs through PdfDocument and reads them back from qpdf's JSON structure to check
// the outline, link annotations, page labels, catalog page mode, information dictionary and XMP
// metadata. Each test writes inside its own scope, so the PdfDocument and QFile are destroyed and
// the file is closed before ExpectCleanFile and PdfStructure read it. Vertical places given to
// Here and link rectangles are scaled by 0.24 into points, and tops are measured up from the
// bottom of the 842-point A4 page.
constexpr double kA4Height = 842;
const QSizeF kA4(595, kA4Height);

// The texts of the XMP packet's elements by their names ("creator",
// "CreateDate"), the innermost text of each; empty when it is no XML.
std::map<std::string, std::string> XmpTexts(const std::string& packet) {
    // Keys are local names without a namespace prefix, so equal names in different namespaces
    // share one entry.
    std::map<std::string, std::string> texts;
    QXmlStreamReader reader(QByteArray::fromStdString(packet));
    // Stack of open element names, innermost last; each EndElement pops it.
    std::vector<std::string> path;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                path.push_back(reader.name().toString().toStdString());
                break;
            case QXmlStreamReader::EndElement:
                path.pop_back();
                break;
            case QXmlStreamReader::Characters:
                // The element the value belongs to: the nearest one that is no rdf list.
                for (auto it = path.rbegin(); it != path.rend(); ++it)
                    if (*it != "li" && *it != "Alt" && *it != "Seq") {
                        // Whitespace between tags is skipped, but the search still stops at the
                        // owning element; several text pieces of one element are appended
                        // together.
                        if (!reader.isWhitespace())
                            texts[*it] += reader.text().toString().toStdString();
                        break;
                    }
                break;
            default:
                break;
        }
    }
    // A malformed packet gives an empty map, which the test's ASSERT_FALSE(xmp.empty()) catches.
    if (reader.hasError())
        return {};
    return texts;
}

QJsonObject Catalog(const QJsonObject& structure) {
    // qpdf's JSON keeps the trailer in the second entry of its "qpdf" array; the trailer's /Root
    // reference string is resolved through PdfObject.
    const QJsonObject objects = structure["qpdf"].toArray().at(1).toObject();
    return PdfObject(structure, objects["trailer"]["value"]["/Root"].toString());
}

QJsonObject Info(const QJsonObject& structure) {
    const QJsonObject objects = structure["qpdf"].toArray().at(1).toObject();
    return PdfObject(structure, objects["trailer"]["value"]["/Info"].toString());
}

// qpdf and mupdf both read the file without a complaint.
void ExpectCleanFile(const std::string& path) {
    const ToolResult check = RunTool("qpdf", {"--check", path});
    EXPECT_TRUE(check.ok) << check.output;
    // mutool must write no error text, both for the file in general and when walking its outline
    // tree.
    EXPECT_EQ(ToolErrors("mutool", {"info", path}), "");
    EXPECT_EQ(ToolErrors("mutool", {"show", path, "outline"}), "");
}

TEST(PdfNavigation, OutlineLinksLabelsAndMetadataReadBack) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("nav.pdf").toStdString();
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        PdfDocument pdf(file, "Shop \u00e9", "qor16 test");
        pdf.SetAuthor(QStringLiteral("J\u00fcrgen & <Co>"));
        pdf.SetSubject(QStringLiteral("Sources"));

        pdf.BeginPage(kA4);
        // The top-level entry's index is kept so that the two procedure entries become its kids.
        const int unit = pdf.AddOutlineEntry("UNIT.PAS", pdf.Here(0));
        // Labels from here on use this prefix and count from 1, giving "UNIT.PAS 1" and "UNIT.PAS
        // 2" for the first two pages.
        pdf.StartPageLabels("UNIT.PAS ");
        pdf.AddOutlineEntry("procedure One;", pdf.Here(600), unit);
        pdf.BeginPage(kA4);
        // The place is kept so that the link on page 3 can target it.
        const PdfPlace two = pdf.Here(1200);
        pdf.AddOutlineEntry("procedure Two;", two, unit);
        pdf.BeginPage(kA4);
        pdf.AddOutlineEntry("UNIT.PAS \u2014 summary", pdf.Here(0));
        pdf.StartPageLabels("UNIT.PAS \u2014 summary ");
        // In points the rectangle runs from 72 to 144 across, and from 842 − 346·0.24 = 758.96 to
        // 842 − 72 = 770 up the page, as checked below.
        pdf.AddLink(QRectF(300, 300, 300, 46), two);
        pdf.Finish();
    }
    ExpectCleanFile(path);
    const QJsonObject structure = PdfStructure(path);
    ASSERT_FALSE(structure.isEmpty());

    const std::vector<PdfOutlineItem> outline = PdfOutline(structure);
    ASSERT_EQ(outline.size(), 2u);
    EXPECT_EQ(outline[0].title, "UNIT.PAS");
    EXPECT_EQ(outline[0].page, 1);
    EXPECT_DOUBLE_EQ(outline[0].top, kA4Height);
    ASSERT_EQ(outline[0].kids.size(), 2u);
    EXPECT_EQ(outline[0].kids[0].title, "procedure One;");
    EXPECT_EQ(outline[0].kids[0].page, 1);
    // 600 · 0.24 = 144 points down, so the top is 842 − 144 = 698.
    EXPECT_DOUBLE_EQ(outline[0].kids[0].top, kA4Height - 600 * 0.24);
    EXPECT_EQ(outline[0].kids[1].page, 2);
    // 1200 · 0.24 = 288 points down, so the top is 554.
    EXPECT_DOUBLE_EQ(outline[0].kids[1].top, kA4Height - 1200 * 0.24);
    EXPECT_EQ(outline[1].title, "UNIT.PAS \u2014 summary");
    EXPECT_EQ(outline[1].page, 3);
    EXPECT_FALSE(structure["outlines"].toArray().at(0)["open"].toBool())
        << "a unit's headings start closed, so every document shows";

    const std::vector<PdfLinkItem> links = PdfLinks(structure);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].page, 3);
    const double expectedRect[] = {72, kA4Height - 346 * 0.24, 144, kA4Height - 72};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(links[0].rect[k], expectedRect[k], 0.01) << k;
    EXPECT_EQ(links[0].targetPage, 2);
    EXPECT_DOUBLE_EQ(links[0].targetTop, kA4Height - 1200 * 0.24);

    EXPECT_EQ(PdfPageLabelTexts(structure),
              (std::vector<std::string>{"UNIT.PAS 1", "UNIT.PAS 2", "UNIT.PAS \u2014 summary 1"}));
    EXPECT_EQ(Catalog(structure)["/PageMode"].toString(), "/UseOutlines");

    const QJsonObject info = Info(structure);
    // qpdf's JSON marks text strings with "u:"; the non-ASCII title and the ampersand and angle
    // brackets in the author must come back unchanged.
    EXPECT_EQ(info["/Title"].toString(), "u:Shop \u00e9");
    EXPECT_EQ(info["/Author"].toString(), "u:J\u00fcrgen & <Co>");
    EXPECT_EQ(info["/Subject"].toString(), "u:Sources");
    // Only the fixed prefix is checked, because the timestamp depends on when the test runs.
    EXPECT_TRUE(info["/CreationDate"].toString().startsWith("u:D:20"));
    EXPECT_EQ(info["/ModDate"], info["/CreationDate"]);

    const QString metadata = Catalog(structure)["/Metadata"].toString();
    const QJsonObject stream = PdfObject(structure, metadata);
    EXPECT_EQ(stream["/Type"].toString(), "/Metadata");
    EXPECT_EQ(stream["/Subtype"].toString(), "/XML");
    EXPECT_FALSE(stream.contains("/Filter")) << "XMP stays readable in the file";
    const std::map<std::string, std::string> xmp = XmpTexts(PdfStreamData(path, metadata));
    ASSERT_FALSE(xmp.empty());
    // These values sit inside rdf list elements, and XmpTexts looks past those to the owning
    // element.
    EXPECT_EQ(xmp.at("title"), "Shop \u00e9");
    EXPECT_EQ(xmp.at("creator"), "J\u00fcrgen & <Co>");
    EXPECT_EQ(xmp.at("description"), "Sources");
    EXPECT_EQ(xmp.at("CreatorTool"), "qor16 test");
    // The XMP date is the information dictionary's, written the XMP way.
    const std::string pdfDate =
        info["/CreationDate"].toString().toStdString();  // u:D:YYYYMMDDHHmmSS
    const std::string& created = xmp.at("CreateDate");   // YYYY-MM-DDTHH:mm:SS
    ASSERT_GE(created.size(), 19u);
    // For example, "YYYY-MM-DDTHH:mm:SS" drops its separators at positions 4, 7, 10, 13 and 16,
    // which leaves 14 digits to compare with the PDF date after its 4-character "u:D:" prefix.
    EXPECT_EQ(created.substr(0, 4) + created.substr(5, 2) + created.substr(8, 2) +
                  created.substr(11, 2) + created.substr(14, 2) + created.substr(17, 2),
              pdfDate.substr(4, 14));
    // Both dictionaries give a modify date equal to the creation date.
    EXPECT_EQ(xmp.at("ModifyDate"), created);
}

TEST(PdfNavigation, TheOutlineOpensOnlyWhenItHoldsMoreThanOneDocument) {
    struct Case {
        const char* what;
        int documents;
        const char* pageMode;
    };
    const Case cases[] = {
        {"no document marked", 0, ""},
        {"one document", 1, ""},
        {"two documents", 2, "/UseOutlines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const std::string path = dir.filePath("one.pdf").toStdString();
        {
            QFile file(QString::fromStdString(path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            PdfDocument pdf(file, "one", "qor16 test");
            // At least one page is written, so the zero-document case still produces a valid file;
            // only the first c.documents pages get a top-level entry with one child.
            for (int d = 0; d < std::max(c.documents, 1); ++d) {
                pdf.BeginPage(kA4);
                if (d < c.documents) {
                    const int entry = pdf.AddOutlineEntry("FILE.PAS", pdf.Here(0));
                    pdf.AddOutlineEntry("procedure A;", pdf.Here(500), entry);
                }
            }
            pdf.Finish();
        }
        ExpectCleanFile(path);
        const QJsonObject structure = PdfStructure(path);
        // An empty expected mode means /PageMode is absent, since toString on a missing value
        // yields an empty string.
        EXPECT_EQ(Catalog(structure)["/PageMode"].toString().toStdString(), c.pageMode);
        EXPECT_EQ(PdfOutline(structure).size(), static_cast<std::size_t>(c.documents));
        // The catalog carries /Outlines only when at least one entry was added.
        EXPECT_EQ(Catalog(structure).contains("/Outlines"), c.documents > 0);
    }
}

TEST(PdfNavigation, MarksWithoutAnOpenPageOrAPageGoNowhere) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("none.pdf").toStdString();
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        PdfDocument pdf(file, "none", "qor16 test");
        // Before any page there is no place.
        EXPECT_EQ(pdf.Here(100).page, -1);
        pdf.AddOutlineEntry("nowhere", pdf.Here(100));
        pdf.BeginPage(kA4);
        // A default place and a place on page 7 of a one-page document both produce no link
        // annotation.
        pdf.AddLink(QRectF(0, 0, 100, 20), PdfPlace{});
        pdf.AddLink(QRectF(0, 0, 100, 20), PdfPlace{7, 100});
        pdf.Finish();
    }
    ExpectCleanFile(path);
    const QJsonObject structure = PdfStructure(path);
    EXPECT_TRUE(PdfLinks(structure).empty());
    EXPECT_TRUE(PdfOutline(structure).empty()) << "an entry that goes nowhere is left out";
}

}  // namespace
