#pragma once
// Small fixtures of the file printer tests: a scratch folder that is the
// current directory while a test runs, the options, and the printed lines
// read back from a recording surface.
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/main_window.h"
#include "engine/print_job.h"
#include "tests/support/print_fixture.h"
#include "tests/support/recording_surface.h"

// A fresh folder that is the current directory until the test ends, so names
// the printers resolve relative to it stay inside.
class ScratchFolder {
  public:
    ScratchFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~ScratchFolder() { QDir::setCurrent(previous_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path(const std::string& name) const {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }
    void Write(const std::string& name, const std::string& bytes) const {
        const QString path = dir_.filePath(QString::fromStdString(name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << name;
    }
    void CopyIn(const std::string& source, const std::string& name) const {
        std::ifstream in(source, std::ios::binary);
        ASSERT_TRUE(in) << source;
        Write(name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    bool Exists(const std::string& name) const {
        return QFileInfo::exists(dir_.filePath(QString::fromStdString(name)));
    }
    // The names of the folder's files, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const QString& entry : QDir(dir_.path()).entryList(QDir::Files, QDir::Name))
            names.push_back(entry.toStdString());
        return names;
    }

  private:
    QTemporaryDir dir_;
    QString previous_;
};

// Lines joined by CR LF, the last one ended too.
inline std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

inline std::string SourceData(const std::string& relative) {
    return std::string(QOR_SOURCE_DIR) + "/tests/data/" + relative;
}

inline std::vector<std::string> BufferLines(const LineBuffer& buffer) {
    std::vector<std::string> lines;
    for (int i = 0; i < buffer.Count(); ++i)
        lines.push_back(buffer.Line(i));
    return lines;
}

struct Options {
    bool includeDfm = false;
    bool boxes = false;
    bool numbered = false;
    bool summary = false;
    bool dbStructure = false;
    bool form = false;
};

inline void SetOptions(TForm1& form, const Options& o) {
    // "DB Structure" switches "Include DFM" on, so it goes last.
    form.CheckBox1->setChecked(o.includeDfm);
    form.CheckBox2->setChecked(o.boxes);
    form.CheckBox3->setChecked(o.numbered);
    form.CheckBox4->setChecked(o.summary);
    form.CheckBox5->setChecked(o.dbStructure);
    form.CheckBox6->setChecked(o.form);
}

// The window with a recording printer, the job as the print command leaves it
// before it calls a printer, and every option off.
struct FilePrinterFixture : PrintFixture {
    FilePrinterFixture() {
        PrintJob.RunningPage = 1;
        Set(Options{});
    }

    void Set(const Options& o) { SetOptions(form, o); }

    // FileName and HeaderTitle as the print command sets them.
    static void Choose(const std::string& name) {
        PrintJob.FileName = name;
        PrintJob.HeaderTitle = name;
    }

    int Documents() const { return surface.Count(SurfaceOp::BeginDoc); }
};

// One printed line of the page body, put together from what was drawn at one
// height of a page: in canvas mode the characters right of the number column,
// in text mode the pieces the channel wrote in the body font; the line number
// apart.
struct PrintedLine {
    int document;  // 1-based
    int page;      // 1-based within its document
    int y;
    std::string number;
    std::string text;
    std::string styles;  // one StyleLetter per character of text
};

inline bool IsHeaderOrFooter(const SurfaceOp& op) {
    return op.font.size == 8;
}

inline std::vector<PrintedLine> PrintedLines(const RecordingSurface& surface) {
    constexpr int NumberColumnEnd = 325;  // canvas mode: numbers end left of the text
    std::vector<PrintedLine> lines;
    int document = 0;
    int page = 0;
    bool channelLine = false;
    for (const SurfaceOp& op : surface.ops) {
        if (op.kind == SurfaceOp::BeginDoc) {
            ++document;
            page = 1;
        }
        if (op.kind == SurfaceOp::NewPage)
            ++page;
        if (op.kind != SurfaceOp::Text || IsHeaderOrFooter(op))
            continue;
        if (lines.empty() || lines.back().document != document || lines.back().page != page ||
            lines.back().y != op.y) {
            lines.push_back({document, page, op.y, {}, {}, {}});
            // The channel writes every line from the left edge; the canvas never does.
            channelLine = op.x == 0;
        }
        PrintedLine& line = lines.back();
        const bool number = channelLine ? op.font.name == "Courier" : op.x < NumberColumnEnd;
        if (number) {
            line.number += op.text;
            continue;
        }
        line.text += op.text;
        line.styles += std::string(op.text.size(), StyleLetter(op.font));
    }
    return lines;
}

inline std::vector<std::string> TextsOf(const std::vector<PrintedLine>& lines) {
    std::vector<std::string> texts;
    for (const PrintedLine& line : lines)
        texts.push_back(line.text);
    return texts;
}

// The page headers in the order printed.
inline std::vector<std::string> Headers(const RecordingSurface& surface) {
    std::vector<std::string> headers;
    for (const std::string& text : surface.Texts())
        if (text.rfind("[UNIT PAGE", 0) == 0)
            headers.push_back(text);
    return headers;
}
