#include "platform/pdf_subset_tags.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <unistd.h>

#include "platform/interrupt_cleanup.h"

namespace {

// Qt's cross-reference entries: "0000012345 00000 n \n".
constexpr qsizetype EntrySize = 20;
// Font dictionaries are small; a longer object is left alone.
constexpr qsizetype LargestDictionary = 1 << 16;
constexpr qsizetype CopyChunk = 1 << 16;

struct Object {
    int number;
    qsizetype offset;
    qsizetype end;  // where the next object or the table starts
};

// Where things are in the file: its objects in file order, its one
// cross-reference table and the trailer after it.
struct Layout {
    std::vector<Object> objects;
    qsizetype table = 0;
    QByteArray tableAndTrailer;  // from the table to the end of the file
    qsizetype entriesAt = 0;     // in tableAndTrailer
    int count = 0;
};

QByteArray ReadRange(QIODevice& in, qsizetype from, qsizetype to) {
    if (from < 0 || to <= from || !in.seek(from))
        return {};
    return in.read(to - from);
}

std::optional<Layout> ReadLayout(QIODevice& in) {
    const qsizetype size = in.size();
    const QByteArray tail = ReadRange(in, std::max<qsizetype>(0, size - 64), size);
    const qsizetype start = tail.lastIndexOf("startxref");
    if (start < 0)
        return std::nullopt;
    Layout layout;
    bool ok = false;
    layout.table = tail.mid(start + 9).trimmed().split('\n').front().toLongLong(&ok);
    if (!ok || layout.table <= 0 || layout.table >= size)
        return std::nullopt;
    layout.tableAndTrailer = ReadRange(in, layout.table, size);
    const QByteArray& t = layout.tableAndTrailer;
    if (!t.startsWith("xref\n0 "))
        return std::nullopt;
    const qsizetype countEnd = t.indexOf('\n', 7);
    layout.count = t.mid(7, countEnd - 7).trimmed().toInt(&ok);
    layout.entriesAt = countEnd + 1;
    if (!ok || layout.count < 1 || layout.entriesAt + EntrySize * layout.count > t.size())
        return std::nullopt;
    for (int i = 1; i < layout.count; ++i) {
        const QByteArray entry = t.mid(layout.entriesAt + EntrySize * i, EntrySize);
        if (entry[17] != 'n')
            continue;
        const qsizetype offset = entry.left(10).toLongLong(&ok);
        if (!ok || offset <= 0 || offset >= layout.table)
            return std::nullopt;
        layout.objects.push_back({i, offset, 0});
    }
    std::sort(layout.objects.begin(), layout.objects.end(),
              [](const Object& a, const Object& b) { return a.offset < b.offset; });
    for (std::size_t i = 0; i < layout.objects.size(); ++i)
        layout.objects[i].end =
            i + 1 < layout.objects.size() ? layout.objects[i + 1].offset : layout.table;
    return layout;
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

// The new texts of the font dictionaries, by object number: the descriptor's
// tag before the name of the font that uses it and of the font above that.
std::map<int, QByteArray> RenamedFonts(QIODevice& in, const Layout& layout) {
    std::map<int, QByteArray> dictionaries;
    for (const Object& o : layout.objects) {
        if (o.end - o.offset > LargestDictionary)
            continue;
        const QByteArray text = ReadRange(in, o.offset, o.end);
        if (!text.contains("stream") && text.contains("/Font"))
            dictionaries[o.number] = text;
    }
    std::map<int, QByteArray> tags;
    for (const auto& [number, text] : dictionaries) {
        const QByteArray tag = DescriptorTag(text);
        if (!tag.isEmpty())
            tags[number] = tag;
    }
    for (const char* key : {"/FontDescriptor", "/DescendantFonts"}) {
        for (const auto& [number, text] : dictionaries) {
            const auto used = tags.find(Reference(text, key));
            if (used != tags.end())
                tags[number] = used->second;
        }
    }
    std::map<int, QByteArray> renamed;
    for (const auto& [number, text] : dictionaries) {
        const auto tag = tags.find(number);
        if (tag == tags.end() || !text.contains("/BaseFont /") ||
            text.contains("/BaseFont /" + tag->second + "+"))
            continue;
        renamed[number] =
            QByteArray(text).replace("/BaseFont /", "/BaseFont /" + tag->second + "+");
    }
    return renamed;
}

bool Copy(QIODevice& in, qsizetype from, qsizetype to, QIODevice& out) {
    for (qsizetype at = from; at < to; at += CopyChunk) {
        const QByteArray chunk = ReadRange(in, at, std::min(to, at + CopyChunk));
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

// The file again with the renamed dictionaries, the table's offsets moved
// to match; the trailer as it was.
bool Write(QIODevice& in, const Layout& layout, const std::map<int, QByteArray>& renamed,
           QIODevice& out) {
    std::map<int, qsizetype> shift;  // object number -> how far it moves
    qsizetype moved = 0;
    qsizetype copied = 0;
    for (const Object& o : layout.objects) {
        shift[o.number] = moved;
        const auto text = renamed.find(o.number);
        if (text == renamed.end())
            continue;
        if (!Copy(in, copied, o.offset, out) || out.write(text->second) != text->second.size())
            return false;
        copied = o.end;
        moved += text->second.size() - (o.end - o.offset);
    }
    if (!Copy(in, copied, layout.table, out))
        return false;
    const QByteArray& t = layout.tableAndTrailer;
    QByteArray table = t.left(layout.entriesAt);
    for (int i = 0; i < layout.count; ++i) {
        const QByteArray entry = t.mid(layout.entriesAt + EntrySize * i, EntrySize);
        const auto by = shift.find(i);
        table += by == shift.end() ? entry
                                   : QByteArray::number(entry.left(10).toLongLong() + by->second)
                                             .rightJustified(10, '0') +
                                         entry.mid(10);
    }
    const qsizetype trailer = layout.entriesAt + EntrySize * layout.count;
    table += t.mid(trailer, t.lastIndexOf("startxref") - trailer);
    table += "startxref\n" + QByteArray::number(layout.table + moved) + "\n%%EOF\n";
    return out.write(table) == table.size();
}

}  // namespace

QByteArray TagFontSubsets(const QByteArray& pdf) {
    QBuffer in;
    in.setData(pdf);
    in.open(QIODevice::ReadOnly);
    const auto layout = ReadLayout(in);
    if (!layout)
        return pdf;
    const auto renamed = RenamedFonts(in, *layout);
    if (renamed.empty())
        return pdf;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    return Write(in, *layout, renamed, out) ? out.data() : pdf;
}

bool TagFontSubsetsInFile(const QString& path) {
    // Read and written piece by piece: a project's PDF can be large.
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const auto layout = ReadLayout(in);
    if (!layout)
        return true;
    const auto renamed = RenamedFonts(in, *layout);
    if (renamed.empty())
        return true;
    // A link stays a link: its file is the one replaced. The new file is
    // written beside it and removed, not left half-written, when the program
    // is interrupted meanwhile.
    const QFileInfo info(path);
    const QFileInfo target(info.isSymLink() ? info.canonicalFilePath() : path);
    QTemporaryFile out(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
    if (!out.open())
        return false;
    const std::string temporary = out.fileName().toStdString();
    RemoveOnInterrupt(temporary);
    const bool written =
        Write(in, *layout, renamed, out) && out.flush() && out.setPermissions(in.permissions()) &&
        fsync(out.handle()) == 0 &&
        std::rename(temporary.c_str(), target.absoluteFilePath().toStdString().c_str()) == 0;
    if (written)
        out.setAutoRemove(false);
    KeepOnInterrupt(temporary);
    return written;
}
