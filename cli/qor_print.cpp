// qor-print: the print command for batch use, without showing a window.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/event_guard.h"
#include "app/main_window.h"
#include "cli/progress_surface.h"
#include "cli/shell_text.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/file_names.h"
#include "platform/form_conversion.h"
#include "platform/qt_surface.h"
#include "printers/table_listing.h"

namespace {

const char* const Usage =
    "Usage: qor-print [--pdf FILE | --printer QUEUE] [--boxes|--no-boxes]\n"
    "                 [--numbered|--no-numbered] [--summary|--no-summary]\n"
    "                 [--include-dfm|--no-include-dfm] [--db-structure|--no-db-structure]\n"
    "                 [--form|--no-form] FILE\n"
    "       qor-print --form-text FORM\n"
    "       qor-print --table TABLE\n"
    "       qor-print --help\n"
    "\n"
    "Prints FILE as the Print button of the window does: a project (.dpr) with the\n"
    "units it names, a unit (.pas, .inc) with its summary and form, a text file (.txt)\n"
    "or a form (.dfm) with the tables it names. The options start from the saved\n"
    "settings; the flags change them for this run only and nothing is saved.\n"
    "\n"
    "  --pdf FILE        print into one PDF file (a file that is no PDF is never\n"
    "                    overwritten)\n"
    "  --printer QUEUE   print on a CUPS queue (default: the default queue)\n"
    "  --boxes           frame each page and box procedure headings (\"Boxes\")\n"
    "  --numbered        number the lines (\"Numbered\")\n"
    "  --summary         follow each unit by its summary (\"Summary\")\n"
    "  --include-dfm     follow each unit by its form file (\"Include DFM\")\n"
    "  --db-structure    follow each form by the fields of its tables (\"DB Structure\",\n"
    "                    turns \"Include DFM\" on)\n"
    "  --form            follow each form by a picture of its layout (\"Form\")\n"
    "  --form-text FORM  write the text form of a binary form to standard output\n"
    "  --table TABLE     write the field listing of a Paradox or dBASE table\n"
    "\n"
    "Exit status: 0 when the command ends with \"Done!\", 1 when it ends with an\n"
    "error text on the status line, 2 when an error stopped it.\n";

int UsageError(const std::string& message) {
    std::cerr << "qor-print: " << message << "\n\n" << Usage;
    return 2;
}

int FormText(const std::string& name) {
    const auto path = ResolveOldStyleName(name);
    std::ifstream in;
    if (path)
        in.open(path->toLocal8Bit().toStdString(), std::ios::binary);
    if (!path || !in) {
        std::cerr << "Unexpected ERROR!\n";
        return 1;
    }
    try {
        // Straight through: the conversion bounds what it reads and what it writes.
        ConvertFormToText(in, std::cout);
        if (!std::cout.flush())
            throw StreamError("Cannot write the form's text");
    } catch (const StreamError&) {
        std::cerr << "Unexpected ERROR!\n";
        return 1;
    }
    return 0;
}

int TableText(const std::string& name) {
    try {
        for (const std::string& line : TableListing(name))
            std::cout << ForShell(line) << "\n";
    } catch (const PlatformError& error) {
        std::cerr << ForShell(error.what()) << "\n";
        return 2;
    }
    return 0;
}

struct Option {
    const char* name;
    QCheckBox* TForm1::*box;
};

const Option Options[] = {
    {"boxes", &TForm1::CheckBox2},        {"numbered", &TForm1::CheckBox3},
    {"summary", &TForm1::CheckBox4},      {"include-dfm", &TForm1::CheckBox1},
    {"db-structure", &TForm1::CheckBox5}, {"form", &TForm1::CheckBox6},
};

struct PrintRequest {
    std::string pdf;
    std::optional<std::string> queue;
    std::vector<std::pair<QCheckBox * TForm1::*, bool>> options;  // in command-line order
    std::string file;
};

// Parses the print flags; an error message when they make no sense.
std::optional<std::string> ParsePrintRequest(const std::vector<std::string>& args,
                                             PrintRequest& request) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--pdf" || arg == "--printer") {
            // An empty PDF name would fall back to the default printer.
            if (i + 1 >= args.size() || (arg == "--pdf" && args[i + 1].empty()))
                return arg + " needs a value";
            (arg == "--pdf" ? request.pdf : request.queue.emplace()) = args[++i];
            continue;
        }
        bool matched = false;
        for (const Option& option : Options) {
            if (arg == std::string("--") + option.name)
                request.options.push_back({option.box, true});
            else if (arg == std::string("--no-") + option.name)
                request.options.push_back({option.box, false});
            else
                continue;
            matched = true;
        }
        if (matched)
            continue;
        if (arg.rfind("--", 0) == 0)
            return "unknown option " + arg;
        if (!request.file.empty())
            return "only one FILE can be printed";
        request.file = arg;
    }
    if (request.file.empty())
        return "no FILE to print";
    if (!request.pdf.empty() && request.queue)
        return "--pdf and --printer exclude each other";
    return std::nullopt;
}

// A PDF of an earlier run may be replaced; any other file (a source named by
// mistake) is refused before anything is written over it.
std::optional<std::string> CheckPdfTarget(const std::string& name) {
    QFile file(QString::fromLocal8Bit(name.c_str()));
    if (!QFileInfo(file).isFile() || file.size() == 0 || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.read(5) == "%PDF-")
        return std::nullopt;
    return "--pdf would overwrite " + name + ", which is no PDF";
}

int Print(int argc, char** argv, const std::vector<std::string>& args) {
    PrintRequest request;
    if (const auto error = ParsePrintRequest(args, request))
        return UsageError(*error);
    if (const auto error = CheckPdfTarget(request.pdf))
        return UsageError(*error);

    // Both names are taken before the current directory moves to the file's folder.
    const QFileInfo chosen(QString::fromLocal8Bit(request.file.c_str()));
    const std::string fullPath = PathToName(chosen.absoluteFilePath());
    if (!request.pdf.empty())
        request.pdf =
            QFileInfo(QString::fromLocal8Bit(request.pdf.c_str())).absoluteFilePath().toStdString();

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // A private runtime folder made the way Qt wants it, so no warning clutters the report.
        const QString runtime =
            QDir::tempPath() + "/qor-print-runtime-" + QString::number(getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(
            runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    QApplication app(argc, argv);
    bool failed = false;
    Application.ErrorBox = [&failed](const std::string& message) {
        failed = true;
        std::cerr << ForShell(message) << "\n";
    };
    Application.MessageBox = [](const std::string& message) {
        std::cerr << ForShell(message) << "\n";
    };

    TForm1 form;
    Form1 = &form;
    if (failed)
        return 2;
    for (const auto& [box, on] : request.options)
        (form.*box)->setChecked(on);
    form.StatusObserver = [](const std::string& text) { std::cerr << ForShell(text) << "\n"; };
    form.OpenDialog1Execute = [&]() -> std::optional<std::string> {
        QDir::setCurrent(chosen.absolutePath());  // as the open dialog leaves it
        return fullPath;
    };
    form.PrintDialog1Execute = [&]() -> std::unique_ptr<PrinterSurface> {
        std::unique_ptr<PrinterSurface> destination;
        if (!request.pdf.empty())
            destination = MakePdfFileSurface(request.pdf);
        else
            destination = MakeCupsQueueSurface(request.queue.value_or(""));
        return std::make_unique<ProgressSurface>(std::move(destination), std::cerr);
    };

    RunGuarded(form, [&form] { form.BitBtn1Click(); });
    if (failed)
        return 2;
    return form.LastStatus == "Done!" ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return UsageError("no FILE to print");
    if (args[0] == "--help" || args[0] == "-h") {
        std::cout << Usage;
        return 0;
    }
    if (args[0] == "--form-text" || args[0] == "--table") {
        if (args.size() != 2)
            return UsageError(args[0] + " takes one file");
        const std::string file = FromShell(args[1]);
        return args[0] == "--form-text" ? FormText(file) : TableText(file);
    }
    return Print(argc, argv, args);
}
