#include "platform/pdf_subset_tags.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include <QFile>
#include <QSaveFile>

namespace {

struct Object {
    int number;
    qsizetype offset;
    QByteArray text;
};

// The objects of the file's one cross-reference table, in file order, each
// with its text up to the next object or the table; the table's offset.
std::optional<std::pair<std::vector<Object>, qsizetype>> ReadObjects(const QByteArray& pdf) {
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0)
        return std::nullopt;
    bool ok = false;
    const qsizetype table = pdf.mid(start + 9, 24).trimmed().split('\n').front().toLongLong(&ok);
    if (!ok || table <= 0 || table >= start || !pdf.mid(table).startsWith("xref\n0 "))
        return std::nullopt;
    const qsizetype countAt = table + 7;
    const qsizetype countEnd = pdf.indexOf('\n', countAt);
    const int count = pdf.mid(countAt, countEnd - countAt).trimmed().toInt(&ok);
    if (!ok || count < 1)
        return std::nullopt;
    std::vector<Object> objects;
    for (int i = 1; i < count; ++i) {
        const QByteArray entry = pdf.mid(countEnd + 1 + 20 * i, 20);
        if (entry.size() != 20 || entry[17] != 'n')
            continue;
        const qsizetype offset = entry.left(10).toLongLong(&ok);
        if (!ok || offset <= 0 || offset >= table)
            return std::nullopt;
        objects.push_back({i, offset, {}});
    }
    std::sort(objects.begin(), objects.end(),
              [](const Object& a, const Object& b) { return a.offset < b.offset; });
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const qsizetype end = i + 1 < objects.size() ? objects[i + 1].offset : table;
        objects[i].text = pdf.mid(objects[i].offset, end - objects[i].offset);
    }
    return std::make_pair(std::move(objects), table);
}

// The dictionary of an object without a stream; empty for any other.
QByteArray Dictionary(const Object& object) {
    if (object.text.contains("stream"))
        return {};
    return object.text;
}

// The object number that `key` refers to ("/Key 12 0 R" or "/Key [12 0 R]"),
// or 0.
int Reference(const QByteArray& dictionary, const QByteArray& key) {
    const qsizetype at = dictionary.indexOf(key + ' ');
    if (at < 0)
        return 0;
    qsizetype i = at + key.size();
    while (i < dictionary.size() && (dictionary[i] == ' ' || dictionary[i] == '['))
        ++i;
    const qsizetype end = dictionary.indexOf(" 0 R", i);
    bool ok = false;
    const int number = end > i ? dictionary.mid(i, end - i).toInt(&ok) : 0;
    return ok ? number : 0;
}

// The subset tag of a font descriptor's name ("/FontName /ABCDEF+Name"), or empty.
QByteArray DescriptorTag(const QByteArray& dictionary) {
    const QByteArray key = "/FontName /";
    const qsizetype at = dictionary.indexOf(key);
    if (at < 0)
        return {};
    const QByteArray tag = dictionary.mid(at + key.size(), 7);
    if (tag.size() != 7 || tag[6] != '+')
        return {};
    for (int i = 0; i < 6; ++i)
        if (tag[i] < 'A' || tag[i] > 'Z')
            return {};
    return tag.left(6);
}

}  // namespace

QByteArray TagFontSubsets(const QByteArray& pdf) {
    auto read = ReadObjects(pdf);
    if (!read || read->first.empty())
        return pdf;
    auto& [objects, table] = *read;

    std::map<int, QByteArray> tags;  // object number of a font dictionary -> tag
    std::map<int, QByteArray> descriptorTags;
    for (const Object& o : objects) {
        const QByteArray tag = DescriptorTag(Dictionary(o));
        if (!tag.isEmpty())
            descriptorTags[o.number] = tag;
    }
    for (const Object& o : objects) {
        const int descriptor = Reference(Dictionary(o), "FontDescriptor");
        if (descriptorTags.count(descriptor) != 0)
            tags[o.number] = descriptorTags[descriptor];
    }
    for (const Object& o : objects) {
        const int descendant = Reference(Dictionary(o), "DescendantFonts");
        if (tags.count(descendant) != 0)
            tags[o.number] = tags[descendant];
    }
    if (tags.empty())
        return pdf;

    QByteArray out = pdf.left(objects.front().offset);
    std::map<int, qsizetype> offsets;
    for (Object& o : objects) {
        const auto tag = tags.find(o.number);
        if (tag != tags.end() && !o.text.contains("/BaseFont /" + tag->second + "+"))
            o.text.replace("/BaseFont /", "/BaseFont /" + tag->second + "+");
        offsets[o.number] = out.size();
        out += o.text;
    }
    // The table again with the new offsets; the trailer after it as it was.
    const qsizetype countEnd = pdf.indexOf('\n', table + 7);
    const int count = pdf.mid(table + 7, countEnd - table - 7).trimmed().toInt();
    const qsizetype newTable = out.size();
    out += pdf.mid(table, countEnd + 1 - table);
    for (int i = 0; i < count; ++i) {
        const QByteArray entry = pdf.mid(countEnd + 1 + 20 * i, 20);
        const auto moved = offsets.find(i);
        out += moved == offsets.end()
                   ? entry
                   : QByteArray::number(moved->second).rightJustified(10, '0') + entry.mid(10);
    }
    const qsizetype trailer = countEnd + 1 + 20 * qsizetype(count);
    const qsizetype start = pdf.lastIndexOf("startxref");
    out += pdf.mid(trailer, start - trailer);
    out += "startxref\n" + QByteArray::number(newTable) + "\n%%EOF\n";
    return out;
}

bool TagFontSubsetsInFile(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = in.readAll();
    in.close();
    const QByteArray tagged = TagFontSubsets(pdf);
    if (tagged == pdf)
        return true;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(tagged) == tagged.size() && out.commit();
}
