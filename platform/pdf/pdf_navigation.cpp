/*
 * Turns the document's outline entries, links, page-label ranges and metadata into PDF syntax.
 * WriteOutline and WriteLinks reserve and write their own objects through PdfOutput and return
 * only the reference or array that the caller puts in the catalog or page. PageLabelsDictionary,
 * InfoEntries and XmpPacket write nothing and only return text. Every place is checked against
 * pageObjects, which maps a page index to its object number, before a destination is built from
 * it.
 */
#include "platform/pdf/pdf_navigation.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/pdf/pdf_output.h"
#include "platform/pdf/pdf_syntax.h"

namespace {

// True when the page index falls inside pageObjects. Destination indexes pageObjects without
// checking, so every caller passes the place through this first.
bool Reaches(const PdfPlace& place, const std::vector<int>& pageObjects) {
    return place.page >= 0 && place.page < static_cast<int>(pageObjects.size());
}

// "[12 0 R /XYZ null 700 null]": the page at that height, the zoom the reader has.
std::string Destination(const PdfPlace& place, const std::vector<int>& pageObjects) {
    std::string text = "[";
    AppendReference(text, pageObjects[static_cast<std::size_t>(place.page)]);
    text += " /XYZ null ";
    // AppendNumber rounds to two decimals and drops trailing zeros, so a top of 700.456 is written
    // as 700.46 and 700.5 as 700.5.
    AppendNumber(text, place.top, 2);
    text += " null]";
    return text;
}

// XML text: the five characters XML reserves escaped, control characters
// (which XML 1.0 cannot hold) left out.
QString XmlText(const QString& text) {
    QString kept;
    for (const QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n')
            kept += c;
    // toHtmlEscaped covers &, <, > and the double quote; the apostrophe is replaced here to make
    // the fifth reserved character.
    return kept.toHtmlEscaped().replace(u'\'', QStringLiteral("&apos;"));
}

// An XMP date: "2026-12-13T04:58:32+01:00".
QString XmpDate(const QDateTime& time) {
    // The offset in minutes east of UTC: 90 gives "+01:30", -330 gives "-05:30" and 0 gives "Z".
    // Seconds of the offset are lost in the division.
    const int offset = time.offsetFromUtc() / 60;
    const QString zone = offset == 0
                             ? QStringLiteral("Z")
                             : QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+',
                                                 std::abs(offset) / 60, std::abs(offset) % 60);
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + zone;
}

}  // namespace

std::string WriteOutline(PdfOutput& out, const std::vector<PdfOutlineEntry>& entries,
                         const std::vector<int>& pageObjects) {
    if (entries.empty())
        return {};
    // An entry that goes nowhere is left out, and the entries under it.
    std::vector<bool> kept(entries.size());
    // One pass is enough because a parent must come before its children. An entry whose parent
    // index is not lower than its own is dropped, so kept[parent] is already settled when it is
    // read.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int parent = entries[i].parent;
        const bool underKept =
            parent < 0 || (parent < static_cast<int>(i) && kept[static_cast<std::size_t>(parent)]);
        kept[i] = underKept && Reaches(entries[i].place, pageObjects);
    }
    // With nothing kept, no root is reserved and no object number is spent.
    if (std::find(kept.begin(), kept.end(), true) == kept.end())
        return {};
    // Every number is reserved before any object is written, because parents, children and
    // siblings refer to each other in both directions. The root is reserved first, so it gets the
    // lowest of the outline's numbers.
    const int root = out.Reserve();
    std::vector<int> numbers(entries.size());
    // The entries under each entry, and at the top level (-1), in order.
    std::map<int, std::vector<int>> children;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!kept[i])
            continue;
        numbers[i] = out.Reserve();
        // Kids are pushed in entry order, so siblings keep the order they have in entries.
        children[entries[i].parent].push_back(static_cast<int>(i));
    }
    const auto numberOf = [&](int index) { return numbers[static_cast<std::size_t>(index)]; };
    // A positive /Count shows the item open and a negative one shows it closed. Only direct
    // children are counted, which is the whole visible count because every level below the top
    // starts closed.
    const auto appendKids = [&](std::string& text, const std::vector<int>& kids, bool open) {
        text += " /First ";
        AppendReference(text, numberOf(kids.front()));
        text += " /Last ";
        AppendReference(text, numberOf(kids.back()));
        text += " /Count ";
        const auto count = static_cast<std::int64_t>(kids.size());
        AppendInteger(text, open ? count : -count);
    };

    // std::map visits key -1 first and then the parents by index. The order of writing does not
    // matter, since every number is already reserved.
    for (const auto& [parent, kids] : children) {
        for (std::size_t k = 0; k < kids.size(); ++k) {
            const PdfOutlineEntry& entry = entries[static_cast<std::size_t>(kids[k])];
            std::string text = "<< /Title " + PdfTextString(entry.title) + " /Parent ";
            AppendReference(text, parent < 0 ? root : numberOf(parent));
            // Siblings are chained both ways: the first has no /Prev and the last has no /Next.
            if (k > 0) {
                text += " /Prev ";
                AppendReference(text, numberOf(kids[k - 1]));
            }
            if (k + 1 < kids.size()) {
                text += " /Next ";
                AppendReference(text, numberOf(kids[k + 1]));
            }
            if (const auto own = children.find(kids[k]); own != children.end())
                appendKids(text, own->second, false);
            text += " /Dest " + Destination(entry.place, pageObjects);
            text += " >>";
            out.WriteObject(numberOf(kids[k]), text);
        }
    }
    std::string text = "<< /Type /Outlines";
    appendKids(text, children[-1], true);
    text += " >>";
    // The root is written last; the caller gets its "n 0 R" for the catalog's /Outlines.
    out.WriteObject(root, text);
    std::string reference;
    AppendReference(reference, root);
    return reference;
}

std::string PageLabelsDictionary(const std::vector<PdfPageLabels>& ranges) {
    if (ranges.empty())
        return {};
    // A later range that starts on the same page takes its place; the first
    // page always has a label.
    std::map<int, QString> starts{{0, QString()}};
    for (const PdfPageLabels& range : ranges)
        starts[range.firstPage] = range.prefix;
    std::string text = "<< /Nums [";
    for (const auto& [page, prefix] : starts) {
        AppendInteger(text, page);
        // /S /D numbers the pages in decimal; with no /St, each range counts from 1.
        text += " << /S /D";
        if (!prefix.isEmpty())
            text += " /P " + PdfTextString(prefix);
        text += " >> ";
    }
    text += "] >>";
    return text;
}

std::string WriteLinks(PdfOutput& out, const std::vector<PdfLink>& links,
                       const std::vector<int>& pageObjects) {
    std::string annots;
    for (const PdfLink& link : links) {
        // A link to no page is skipped before a number is reserved, so no object is wasted.
        if (!Reaches(link.place, pageObjects))
            continue;
        const int number = out.Reserve();
        std::string text = "<< /Type /Annot /Subtype /Link /Rect [";
        // The rectangle's corners go out as left, top, right, bottom; a PDF rectangle may name any
        // two opposite corners.
        for (const double value :
             {link.area.left(), link.area.top(), link.area.right(), link.area.bottom()}) {
            AppendNumber(text, value, 2);
            text += ' ';
        }
        // /Border [0 0 0] draws no frame around the link area.
        text += "] /Border [0 0 0] /Dest " + Destination(link.place, pageObjects) + " >>";
        out.WriteObject(number, text);
        // Builds "[5 0 R 6 0 R]": the bracket opens with the first written link, and the array is
        // closed only if one was written.
        annots += annots.empty() ? "[" : " ";
        AppendReference(annots, number);
    }
    return annots.empty() ? annots : annots + "]";
}

std::string InfoEntries(const PdfMetadata& metadata) {
    // The title is written even when empty, unlike author and subject. The text starts and ends
    // with a space so that it can sit directly between "<<" and ">>".
    std::string text = " /Title " + PdfTextString(metadata.title);
    if (!metadata.author.isEmpty())
        text += " /Author " + PdfTextString(metadata.author);
    if (!metadata.subject.isEmpty())
        text += " /Subject " + PdfTextString(metadata.subject);
    text += " /Creator " + PdfTextString(metadata.creator) + " /Producer " +
            PdfTextString(metadata.creator) + " /CreationDate " + PdfDate(metadata.created) +
            " /ModDate " + PdfDate(metadata.created) + ' ';
    return text;
}

std::string XmpPacket(const PdfMetadata& metadata) {
    // One date serves as the creation, modification and metadata date.
    const QString date = XmpDate(metadata.created);
    // The packet starts with a byte-order mark, as XMP asks.
    QString xmp = QStringLiteral("<?xpacket begin=\"") + QChar(0xFEFF) +
                  QStringLiteral(
                      "\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                      "<rdf:Description rdf:about=\"\"\n"
                      "  xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                      "  xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                      "  xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
                      "<dc:format>application/pdf</dc:format>\n");
    xmp += QStringLiteral("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">") +
           XmlText(metadata.title) + QStringLiteral("</rdf:li></rdf:Alt></dc:title>\n");
    if (!metadata.author.isEmpty())
        xmp += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>") + XmlText(metadata.author) +
               QStringLiteral("</rdf:li></rdf:Seq></dc:creator>\n");
    if (!metadata.subject.isEmpty())
        xmp += QStringLiteral("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">") +
               XmlText(metadata.subject) + QStringLiteral("</rdf:li></rdf:Alt></dc:description>\n");
    xmp += QStringLiteral("<xmp:CreateDate>") + date + QStringLiteral("</xmp:CreateDate>\n") +
           QStringLiteral("<xmp:ModifyDate>") + date + QStringLiteral("</xmp:ModifyDate>\n") +
           QStringLiteral("<xmp:MetadataDate>") + date +
           QStringLiteral("</xmp:MetadataDate>\n<xmp:CreatorTool>") + XmlText(metadata.creator) +
           QStringLiteral("</xmp:CreatorTool>\n<pdf:Producer>") + XmlText(metadata.creator) +
           QStringLiteral(
               "</pdf:Producer>\n</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n"
               "<?xpacket end=\"w\"?>");
    // toStdString encodes as UTF-8, so the byte-order mark becomes its three UTF-8 bytes.
    return xmp.toStdString();
}
