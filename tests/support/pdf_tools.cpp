/*
 * Runs poppler's and qpdf's command-line tools as child processes and parses what they print into
 * plain structures that tests compare. These cover text, fonts, page count, rendered pages and
 * word boxes, plus outlines, page labels and links read from qpdf's JSON. Every call goes through
 * RunTool except ToolErrors. A failed run yields an empty, not-ok ToolResult, so the parsers end
 * up returning empty results, -1 or a null image. The JSON readers all take the object
 * PdfStructure returns and resolve object references through PdfObject. The image helpers expect
 * one grey byte per pixel, as RenderPdfPage produces.
 */
#include "tests/support/pdf_tools.h"

#include <cstdlib>
#include <regex>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#if defined(__SANITIZE_THREAD__)
#include <sys/wait.h>
#include <unistd.h>

// Qt starts a process by a clone the thread sanitizer does not see, and the
// sanitizer then takes the parent's locked sections for races; a plain fork
// it follows.
ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments) {
    // execvp needs a null-terminated array of char pointers; these point into `program` and
    // `arguments`, which outlive the call.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    // A failed pipe gives the empty, not-ok result.
    if (pipe(out) != 0)
        return {};
    const pid_t pid = fork();
    // In the child, standard output goes into the pipe and both original descriptors are closed;
    // standard error stays inherited. If exec fails, _exit ends the child with 127 without running
    // the parent's exit handlers.
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The parent must close its write end, or read would never see end of file and the loop would
    // block after the child exits.
    close(out[1]);
    std::string output;
    char buffer[65536];
    ssize_t got = 0;
    // A failed fork (negative pid) skips reading and returns the empty result at the wait below.
    while (pid > 0 && (got = read(out[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return {};
    // Output is kept even when the tool failed; `ok` is true only for a normal exit with status 0.
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, output};
}
#else
// Waits up to 120 seconds; not starting or timing out gives the empty result. Standard output is
// read only after the process ends, and standard error is dropped.
ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromStdString(a);
    QProcess process;
    process.start(QString::fromStdString(program), args);
    if (!process.waitForStarted() || !process.waitForFinished(120000))
        return {};
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return {ok, process.readAllStandardOutput().toStdString()};
}
#endif

// A page of 0 or less reads the whole file; "-" sends the text to standard output. The `ok` flag
// is not checked, so failure yields "".
std::string PdfText(const std::string& path, int page) {
    std::vector<std::string> args;
    if (page > 0)
        args = {"-f", std::to_string(page), "-l", std::to_string(page)};
    args.insert(args.end(), {path, "-"});
    return RunTool("pdftotext", args).output;
}

std::vector<PdfFont> PdfFonts(const std::string& path) {
    const ToolResult result = RunTool("pdffonts", {path});
    std::vector<PdfFont> fonts;
    std::istringstream lines(result.output);
    std::string line;
    // Two heading lines, then: name type encoding emb sub uni object ID.
    for (int i = 0; i < 2 && std::getline(lines, line); ++i) {
    }
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, word;
        fields >> name;
        PdfFont font;
        // Subset fonts are named as a tag, a '+' and the font's name; only the part after the '+'
        // is kept.
        const auto plus = name.find('+');
        font.name = plus == std::string::npos ? name : name.substr(plus + 1);
        // Types may be two words ("CID TrueType"); "emb" is the first yes/no,
        // "sub" the second.
        while (fields >> word) {
            if (word == "yes" || word == "no") {
                font.embedded = word == "yes";
                fields >> word;
                font.subset = word == "yes";
                break;
            }
        }
        fonts.push_back(font);
    }
    return fonts;
}

// std::stoi skips the spaces after "Pages:". The result is -1 when the tool fails or prints no
// such line.
int PdfPageCount(const std::string& path) {
    const ToolResult result = RunTool("pdfinfo", {path});
    if (!result.ok)
        return -1;
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("Pages:", 0) == 0)
            return std::stoi(line.substr(6));
    return -1;
}

// -singlefile makes pdftoppm write prefix.png with no page suffix. The image is loaded before the
// temporary folder is removed on return. Converting to Grayscale8 gives the one byte per pixel
// that PixelsApart and InkedPixels read.
QImage RenderPdfPage(const std::string& path, int page, int dpi) {
    QTemporaryDir dir;
    const std::string prefix = dir.path().toStdString() + "/page";
    const ToolResult result =
        RunTool("pdftoppm", {"-gray", "-png", "-singlefile", "-r", std::to_string(dpi), "-f",
                             std::to_string(page), "-l", std::to_string(page), path, prefix});
    if (!result.ok)
        return {};
    return QImage(QString::fromStdString(prefix + ".png"))
        .convertToFormat(QImage::Format_Grayscale8);
}

// Unlike PdfWordsByPage, the text is left with its HTML entities.
std::vector<PdfWord> PdfWords(const std::string& path, int page) {
    std::vector<std::string> args = {"-bbox"};
    if (page > 0)
        args.insert(args.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    args.insert(args.end(), {path, "-"});
    const std::string html = RunTool("pdftotext", args).output;
    static const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
         it != std::sregex_iterator(); ++it) {
        PdfWord w;
        w.text = (*it)[5];
        for (int i = 0; i < 4; ++i)
            w.box[i] = std::stod((*it)[i + 1]);
        words.push_back(w);
    }
    return words;
}

namespace {

// Entities are replaced in table order with "&amp;" last, so "&amp;lt;" becomes "&lt;" rather than
// "<". Stepping past each replacement keeps the inserted text from being scanned again.
std::string Unescaped(std::string text) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"},   {"&gt;", ">"},  {"&quot;", "\""},
        {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities)
        for (std::size_t at = 0; (at = text.find(entity, at)) != std::string::npos; ++at)
            text.replace(at, std::string(entity).size(), plain);
    return text;
}

}  // namespace

// The HTML is split at each page element: page p's words lie between its start and the next
// page's, or the end of the output. Words before the first page element are ignored.
std::vector<PdfPageWords> PdfWordsByPage(const std::string& path) {
    const std::string html = RunTool("pdftotext", {"-bbox", path, "-"}).output;
    static const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    static const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<PdfPageWords> pages;
    std::vector<std::size_t> starts;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), page);
         it != std::sregex_iterator(); ++it) {
        pages.push_back({std::stod((*it)[1]), std::stod((*it)[2]), {}});
        starts.push_back(static_cast<std::size_t>(it->position()));
    }
    // End marker so the last page's range runs to the end of the output.
    starts.push_back(html.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto from = html.begin() + static_cast<std::ptrdiff_t>(starts[p]);
        const auto to = html.begin() + static_cast<std::ptrdiff_t>(starts[p + 1]);
        for (auto it = std::sregex_iterator(from, to, word); it != std::sregex_iterator(); ++it) {
            PdfWord w;
            w.text = Unescaped((*it)[5]);
            for (int i = 0; i < 4; ++i)
                w.box[i] = std::stod((*it)[i + 1]);
            pages[p].words.push_back(w);
        }
    }
    return pages;
}

// The words are compared in order, with each box edge within 0.01 points. A failed size assertion
// records the failure and ends only this helper, not the calling test.
void ExpectSameWords(const std::string& expectedPath, const std::string& actualPath,
                     std::size_t atLeast) {
    const std::vector<PdfWord> expected = PdfWords(expectedPath);
    const std::vector<PdfWord> actual = PdfWords(actualPath);
    ASSERT_GT(expected.size(), atLeast);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(actual[i].text, expected[i].text);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(actual[i].box[k], expected[i].box[k], 0.01) << "word " << i;
    }
}

// A border `slack` pixels wide is skipped so every neighbour looked up stays inside `b`. A pixel
// of `a` counts only when no pixel of `b` in the surrounding square is within `tolerance`; a slack
// of 1 checks 3 × 3 = 9 pixels.
int PixelsApart(const QImage& a, const QImage& b, int tolerance, int slack) {
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = slack; y < a.height() - slack; ++y) {
        const uchar* lineA = a.constScanLine(y);
        for (int x = slack; x < a.width() - slack; ++x) {
            bool differs = true;
            for (int dy = -slack; dy <= slack && differs; ++dy) {
                const uchar* lineB = b.constScanLine(y + dy);
                for (int dx = -slack; dx <= slack && differs; ++dx)
                    differs = std::abs(lineA[x] - lineB[x + dx]) > tolerance;
            }
            differing += differs;
        }
    }
    return differing;
}

// Both edges of `area` are included (QRect's right and bottom are inclusive), and it is not
// clipped to the image.
int InkedPixels(const QImage& page, const QRect& area) {
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = page.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            ink += line[x] < 128;
    }
    return ink;
}

QJsonObject PdfStructure(const std::string& path) {
    const ToolResult result = RunTool("qpdf", {"--json", path});
    if (!result.ok)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object();
}

// qpdf's JSON keeps objects in the second element of its "qpdf" array, keyed "obj:" plus the
// reference. An unknown reference gives an empty object.
QJsonObject PdfObject(const QJsonObject& structure, const QString& reference) {
    const QJsonObject objects = structure["qpdf"].toArray().at(1).toObject();
    const QJsonObject object = objects["obj:" + reference].toObject();
    if (object.contains("stream"))
        return object["stream"].toObject()["dict"].toObject();
    return object["value"].toObject();
}

// Only the object number is passed; from "12 0 R" that is "12".
std::string PdfStreamData(const std::string& path, const QString& reference) {
    const std::string number = reference.section(' ', 0, 0).toStdString();
    return RunTool("qpdf", {"--show-object=" + number, "--filtered-stream-data", path}).output;
}

// Only standard error is returned, whatever the exit status.
std::string ToolErrors(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromStdString(a);
    QProcess process;
    process.start(QString::fromStdString(program), args);
    if (!process.waitForStarted() || !process.waitForFinished(120000))
        return program + " did not run";
    return process.readAllStandardError().toStdString();
}

namespace {

// The 1-based number of the page object `reference`, 0 when it is none.
int PageNumberOf(const QJsonObject& structure, const QString& reference) {
    for (const QJsonValue page : structure["pages"].toArray())
        if (page["object"].toString() == reference)
            return page["pageposfrom1"].toInt();
    return 0;
}

// A text string of qpdf's JSON ("u:text").
std::string TextOf(const QJsonValue& value) {
    const QString text = value.toString();
    return (text.startsWith("u:") ? text.mid(2) : text).toStdString();
}

// Entries are read recursively through their kids. `top` is set only for /XYZ destinations, whose
// fourth element is the top; otherwise it stays 0.
PdfOutlineItem OutlineItem(const QJsonObject& structure, const QJsonObject& entry) {
    PdfOutlineItem item;
    item.title = TextOf(entry["title"]);
    item.page = entry["destpageposfrom1"].toInt();
    const QJsonArray dest = entry["dest"].toArray();
    if (dest.size() >= 4 && dest[1].toString() == "/XYZ")
        item.top = dest[3].toDouble();
    for (const QJsonValue kid : entry["kids"].toArray())
        item.kids.push_back(OutlineItem(structure, kid.toObject()));
    return item;
}

}  // namespace

std::vector<PdfOutlineItem> PdfOutline(const QJsonObject& structure) {
    std::vector<PdfOutlineItem> items;
    for (const QJsonValue entry : structure["outlines"].toArray())
        items.push_back(OutlineItem(structure, entry.toObject()));
    return items;
}

// For page index i the range used is the one with the largest start index not past i. Decimal
// ranges append a number: a range starting at index 2 with /St 5 labels index 4 as 5 + 4 − 2 = 7.
// Other styles give only the prefix, and pages before every range get "".
std::vector<std::string> PdfPageLabelTexts(const QJsonObject& structure) {
    const QJsonArray pages = structure["pages"].toArray();
    const QJsonArray ranges = structure["pagelabels"].toArray();
    std::vector<std::string> labels;
    for (int i = 0; i < pages.size(); ++i) {
        QJsonObject range;
        int start = 0;
        for (const QJsonValue r : ranges)
            if (r["index"].toInt() <= i && r["index"].toInt() >= start) {
                start = r["index"].toInt();
                range = r["label"].toObject();
            }
        std::string label = TextOf(range["/P"]);
        const int first = range.contains("/St") ? range["/St"].toInt() : 1;
        if (range["/S"].toString() == "/D")
            label += std::to_string(first + i - start);
        labels.push_back(label);
    }
    return labels;
}

// Only /Link annotations are kept. The target is filled only from an explicit /Dest array of at
// least four elements, whose fourth element is taken as the top; other links keep target page 0.
std::vector<PdfLinkItem> PdfLinks(const QJsonObject& structure) {
    std::vector<PdfLinkItem> links;
    for (const QJsonValue page : structure["pages"].toArray()) {
        const QJsonObject object = PdfObject(structure, page["object"].toString());
        for (const QJsonValue annot : object["/Annots"].toArray()) {
            const QJsonObject a = PdfObject(structure, annot.toString());
            if (a["/Subtype"].toString() != "/Link")
                continue;
            PdfLinkItem link;
            link.page = page["pageposfrom1"].toInt();
            const QJsonArray rect = a["/Rect"].toArray();
            for (int k = 0; k < 4 && k < rect.size(); ++k)
                link.rect[k] = rect[k].toDouble();
            const QJsonArray dest = a["/Dest"].toArray();
            if (dest.size() >= 4) {
                link.targetPage = PageNumberOf(structure, dest[0].toString());
                link.targetTop = dest[3].toDouble();
            }
            links.push_back(link);
        }
    }
    return links;
}
