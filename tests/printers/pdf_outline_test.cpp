// A printed project as a PDF a reader finds their way in: an outline entry
// per document on the page whose header names it, one under each unit per
// procedure heading at its row, the summary's procedure lines linked to the
// headings, every page labelled, the author and XMP metadata.
#include <algorithm>
#include <cmath>

#include <QJsonArray>

#include "platform/base/user_name.h"
#include "platform/print/pdf_surface.h"
#include "printers/file_printers.h"
#include "tests/printers/printer_test_support.h"
#include "tests/support/pdf_tools.h"

namespace {

using List = std::vector<std::string>;

// Blanks run together, so a line reads the same however pdftotext spaced it.
std::string Squeezed(const std::string& text) {
    // Leading blanks are dropped because out is still empty, and a blank right after a space is
    // skipped. So each run of spaces, newlines and tabs becomes one space: "  a\n\t b" gives "a
    // b", while a trailing run still leaves one space.
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (blank && (out.empty() || out.back() == ' '))
            continue;
        out += blank ? ' ' : c;
    }
    return out;
}

// The words of a page whose middle stands between `bottom` and `top` (points
// from the page's bottom, as a PDF measures; pdftotext measures from the top).
List WordsBetween(const std::vector<PdfWord>& words, double pageHeight, double bottom, double top) {
    List found;
    for (const PdfWord& w : words) {
        // box[1] and box[3] are the box's vertical edges measured from the page top, so their mean
        // is the word's middle from the top. Subtracting it from the page height gives PDF's
        // measure: a box from 100 to 110 on an 842-point page has its middle at 737.
        const double middle = pageHeight - (w.box[1] + w.box[3]) / 2;
        // The bounds are strict, so a word whose middle lies exactly on one is left out.
        if (middle > bottom && middle < top)
            found.push_back(w.text);
    }
    return found;
}

// A4's height in points. It is both the expected top of each document's destination and the height
// used to flip pdftotext's measure into PDF's.
constexpr double kA4Height = 842;

TEST(PdfOutline, TheShopProjectsPdfLeadsAReaderToEveryDocumentAndHeading) {
    struct Case {
        const char* what;
        bool canvas;
    };
    // Both render modes run the same checks, so each must give the same outline, links, labels and
    // metadata.
    const Case cases[] = {{"canvas mode", true}, {"text mode", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        for (const char* name :
             {"SHOP.DPR", "PRICING.PAS", "CUSTOMERS.PAS", "CUSTOMERS.DFM", "CUSTOMER.DB"})
            folder.CopyIn(std::string(QOR_SOURCE_DIR) + "/examples/shop/" + name, name);
        const std::string path = folder.Path("shop.pdf");
        List headings;  // of CUSTOMERS.PAS, as the renderer recorded them
        {
            FilePrinterFixture fixture;
            fixture.Set({.includeDfm = true,
                         .boxes = c.canvas,
                         .summary = true,
                         .dbStructure = true,
                         .form = true});
            fixture.form.Printer = MakePdfFileSurface(path, QPageSize(QPageSize::A4));
            fixture.Choose("SHOP.DPR");
            PrintProject(fixture.form);
            fixture.form.Printer->Finish();
            headings = fixture.form.ListBox3.Items();
            PrintJob.Reset();
        }
        ASSERT_EQ(headings.size(), 2u);

        // The file must pass qpdf's structural check and draw no error output from mutool before
        // its structure is read as qpdf's JSON.
        EXPECT_TRUE(RunTool("qpdf", {"--check", path}).ok);
        EXPECT_EQ(ToolErrors("mutool", {"info", path}), "");
        const QJsonObject structure = PdfStructure(path);
        ASSERT_FALSE(structure.isEmpty());
        const std::vector<PdfOutlineItem> outline = PdfOutline(structure);

        // One entry per document, in print order, on the page whose header names it.
        List titles;
        for (const PdfOutlineItem& item : outline)
            titles.push_back(item.title);
        EXPECT_EQ(titles, (List{"SHOP.DPR", "PRICING.PAS", "PRICING.PAS \u2014 summary",
                                "CUSTOMERS.PAS", "CUSTOMERS.PAS \u2014 summary", "CUSTOMERS.DFM",
                                "CUSTOMERS.DFM \u2014 form picture", "CUSTOMER.DB \u2014 table"}));
        // Starting at 0 lets the first entry sit on any page, while each later entry must come
        // strictly after the one before.
        int previousPage = 0;
        for (const PdfOutlineItem& item : outline) {
            SCOPED_TRACE(item.title);
            EXPECT_GT(item.page, previousPage) << "every document starts on a page of its own";
            previousPage = item.page;
            // A document's destination is its page's top edge, not a row on it.
            EXPECT_DOUBLE_EQ(item.top, kA4Height);
            // Summary pages carry SUMMARY in their header. Every other entry's header names the
            // title up to " —", and a title with no dash, such as "SHOP.DPR", is kept whole
            // because find returns npos.
            const std::string header = item.title.find("summary") != std::string::npos
                                           ? std::string("SUMMARY")
                                           : item.title.substr(0, item.title.find(" \u2014"));
            const std::string text = PdfText(path, item.page);
            EXPECT_NE(text.find("[UNIT PAGE 1 OF "), std::string::npos) << text;
            EXPECT_NE(text.find("[" + header + " - "), std::string::npos) << text;
        }

        // A unit's entry holds its implementation's procedure headings, each at its row.
        ASSERT_EQ(outline.size(), 8u);
        EXPECT_TRUE(outline[0].kids.empty());
        EXPECT_EQ(outline[1].kids.size(), 1u) << "PRICING.PAS: one procedure, one function";
        const PdfOutlineItem& customers = outline[3];
        ASSERT_EQ(customers.kids.size(), 2u);
        EXPECT_EQ(customers.kids[0].title,
                  "procedure TCustomerForm.CloseButtonClick(Sender: TObject);");
        EXPECT_EQ(customers.kids[1].title,
                  "procedure TCustomerForm.ShowBalance(var Total: Currency);");
        for (const PdfOutlineItem& kid : customers.kids) {
            SCOPED_TRACE(kid.title);
            EXPECT_EQ(kid.page, customers.page);
            // The row is the 14-point band under the destination's top: with a top of 700, the
            // words whose middles lie between 686 and 700. Finding "procedure" among them shows
            // the destination lands on the heading itself.
            const List row =
                WordsBetween(PdfWords(path, kid.page), kA4Height, kid.top - 14, kid.top);
            // Squeezing the blanks lets the heading match however pdftotext spaced or broke the
            // line.
            EXPECT_NE(Squeezed(PdfText(path, kid.page)).find(kid.title), std::string::npos);
            ASSERT_FALSE(row.empty());
            EXPECT_TRUE(std::find(row.begin(), row.end(), "procedure") != row.end())
                << "the destination's top is the heading's row";
        }

        // The summary's procedure lines go to the headings.
        std::vector<PdfLinkItem> links = PdfLinks(structure);
        const PdfOutlineItem& summary = outline[4];
        // Only the summary page's links remain, and there must be one per heading. Index i pairs
        // each link with kid i and with headings[i], so all three lists are expected in the same
        // order.
        std::erase_if(links, [&](const PdfLinkItem& l) { return l.page != summary.page; });
        ASSERT_EQ(links.size(), customers.kids.size());
        const std::vector<PdfWord> summaryWords = PdfWords(path, summary.page);
        for (std::size_t i = 0; i < links.size(); ++i) {
            SCOPED_TRACE(headings[i]);
            EXPECT_EQ(links[i].targetPage, customers.kids[i].page);
            EXPECT_DOUBLE_EQ(links[i].targetTop, customers.kids[i].top);
            const List row =
                WordsBetween(summaryWords, kA4Height, links[i].rect[1], links[i].rect[3]);
            ASSERT_FALSE(row.empty());
            EXPECT_EQ(row.front(), headings[i].substr(0, headings[i].find(' ')))
                << "the link lies over its line, which starts with the heading's line number";
        }
        // This counts over the whole file again, since links now holds only the summary page's
        // links.
        EXPECT_EQ(PdfLinks(structure).size(), 1u + links.size()) << "and PRICING.PAS's one";

        // Each page is labelled with its document's title and its number in it.
        const std::vector<std::string> labels = PdfPageLabelTexts(structure);
        ASSERT_EQ(labels.size(), static_cast<std::size_t>(PdfPageCount(path)));
        for (std::size_t d = 0; d < outline.size(); ++d) {
            // A document runs up to the page before the next entry's. The last runs to the final
            // page, so end is one past the page count. With entries on pages 1 and 3 of 5 pages,
            // pages 1–2 read "SHOP.DPR 1" and "SHOP.DPR 2", and pages 3–5 belong to the second
            // entry.
            const int end =
                d + 1 < outline.size() ? outline[d + 1].page : static_cast<int>(labels.size()) + 1;
            for (int page = outline[d].page; page < end; ++page)
                EXPECT_EQ(labels[static_cast<std::size_t>(page - 1)],
                          outline[d].title + " " + std::to_string(page - outline[d].page + 1));
        }

        // In qpdf's JSON, the second element of the qpdf array maps object references to objects.
        // The trailer's /Info and /Root references are resolved through PdfObject, and text
        // strings carry qpdf's "u:" prefix.
        const QJsonObject objects = structure["qpdf"].toArray().at(1).toObject();
        const QJsonObject info =
            PdfObject(structure, objects["trailer"]["value"]["/Info"].toString());
        EXPECT_EQ(info["/Author"].toString().toStdString(), "u:" + UserFullName());
        EXPECT_EQ(info["/Title"].toString().toStdString(), "u:SHOP.DPR");
        EXPECT_EQ(info["/Subject"].toString().toStdString(),
                  "u:Sources printed for reading: SHOP.DPR");
        const QJsonObject catalog =
            PdfObject(structure, objects["trailer"]["value"]["/Root"].toString());
        // /UseOutlines asks a viewer to open with the outline panel showing.
        EXPECT_EQ(catalog["/PageMode"].toString(), "/UseOutlines");
        // The catalog's /Metadata stream is the XMP packet. It must list the user's full name and
        // carry a creation date.
        const std::string xmp = PdfStreamData(path, catalog["/Metadata"].toString());
        EXPECT_NE(xmp.find("<rdf:li>" + UserFullName() + "</rdf:li>"), std::string::npos) << xmp;
        EXPECT_NE(xmp.find("<xmp:CreateDate>"), std::string::npos) << xmp;
    }
}

}  // namespace
