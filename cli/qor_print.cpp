// qor-print: the print command for batch use, without showing a window.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "cli/headless_host.h"
#include "cli/options.h"
#include "cli/progress_surface.h"
#include "cli/runtime_folder.h"
#include "cli/shell_text.h"
#include "cli/standard_input.h"
#include "cli/standard_streams.h"
#include "engine/event_guard.h"
#include "engine/status_texts.h"
#include "platform/base/application.h"
#include "platform/base/code_page.h"
#include "platform/base/errors.h"
#include "platform/base/failure_reason.h"
#include "platform/base/file_names.h"
#include "platform/base/interrupt_cleanup.h"
#include "platform/base/qt_messages.h"
#include "platform/forms/form_conversion.h"
#include "platform/forms/text_form_check.h"
#include "platform/print/pdf_surface.h"
#include "printers/print_command.h"
#include "printers/table_listing.h"

namespace {

int UsageError(const std::string& message) {
    std::cerr << "qor-print: " << ForShell(message) << "\n\n" << Usage;
    return 2;
}

// A listing that did not reach standard output whole is an error of its own.
int OutputLost(const std::string& reason) {
    std::cerr << "qor-print: cannot write to standard output: " << reason << "\n";
    return 2;
}

// The help and the version, checked as the listings are.
int Show(const char* text) {
    CheckedStandardOutput out;
    std::cout << text;
    if (const auto failure = out.Failure())
        return OutputLost(*failure);
    return 0;
}

int FormText(const std::string& name) {
    CheckedStandardOutput out;
    const auto path = ResolveOldStyleName(name);
    std::ifstream in;
    if (path)
        in.open(NativePath(*path).toStdString(), std::ios::binary);
    if (!path || !in) {
        std::cerr << UnexpectedErrorText << '\n'
                  << ForShell(ReasonLine(name, OpenFailureReason(name))) << '\n';
        return 1;
    }
    try {
        std::string probe(TextFormProbeSize, '\0');
        in.read(probe.data(), static_cast<std::streamsize>(probe.size()));
        probe.resize(static_cast<std::size_t>(in.gcount()));
        in.clear();
        in.seekg(0);
        // A form saved as text already is written as it stands.
        if (IsTextForm(probe))
            std::cout << in.rdbuf();
        else
            // Straight through: the conversion bounds what it reads and what it writes.
            ConvertFormToText(in, std::cout);
        if (!std::cout.flush())
            throw StreamError("Cannot write the form's text");
    } catch (const StreamError& error) {
        if (const auto failure = out.Failure())
            return OutputLost(*failure);
        std::cerr << UnexpectedErrorText << '\n'
                  << ForShell(
                         ReasonLine(name, error.Reason().empty() ? error.what() : error.Reason()))
                  << '\n';
        return 1;
    }
    if (const auto failure = out.Failure())
        return OutputLost(*failure);
    return 0;
}

int TableText(const std::string& name) {
    CheckedStandardOutput out;
    try {
        for (const std::string& line : TableListing(name))
            std::cout << ForShell(line) << "\n";
    } catch (const PlatformError& error) {
        std::cerr << ForShell(error.what()) << "\n";
        return 2;
    }
    if (const auto failure = out.Failure())
        return OutputLost(*failure);
    return 0;
}

// A PDF of an earlier run may be replaced; any other file (a source named by
// mistake) is refused before anything is written over it. The output checks
// again, on the file it then replaces.
std::optional<std::string> CheckPdfTarget(const std::string& name) {
    if (name.empty() || !TargetIsNoPdf(name))
        return std::nullopt;
    return "--pdf would overwrite " + name + ", which is no PDF";
}

// How one file's command ended: 0 "Done!", 1 an error text on the status
// line, 2 an error that stopped it. The command line reports the worst.
int Outcome(const PrintHost& form, bool failed) {
    if (failed)
        return 2;
    return form.LastStatus == DoneText ? 0 : 1;
}

int Print(int argc, char** argv, CommandLine& request) {
    const bool pdfToStdout = request.pdf == StandardStreamName;
    if (pdfToStdout && isatty(STDOUT_FILENO))
        return UsageError(
            "will not write a PDF to a terminal: redirect standard output or name a file");
    if (const auto error = pdfToStdout ? std::nullopt : CheckPdfTarget(request.pdf))
        return UsageError(*error);
    if (std::count(request.files.begin(), request.files.end(), StandardStreamName) > 1)
        return UsageError("standard input (-) can be read once only");

    // Every name is taken before the current directory moves to a file's folder.
    const QString startFolder = QDir::currentPath();
    // Names stay the file system's own bytes, whatever their encoding.
    std::vector<std::string> chosen;
    for (const std::string& file : request.files)
        chosen.push_back(file == StandardStreamName ? file : AbsoluteName(file));
    if (!request.pdf.empty() && !pdfToStdout)
        request.pdf = AbsoluteName(request.pdf);
    // --pages on a queue is the scheduler's page-ranges, before the -O options that may replace it.
    if (request.pages && request.pdf.empty())
        request.jobOptions.insert(request.jobOptions.begin(),
                                  {"page-ranges", request.pages->Text()});

    // Qt's own messages stay out of the report; an interrupted run leaves no
    // half-written PDF; an error starts on a line of its own.
    InstallQtMessageHandler();
    InstallInterruptCleanup();
    StandardErrorLines lines;

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // A private runtime folder made the way Qt wants it, so no warning clutters the report.
        const std::string runtime =
            PrivateRuntimeFolder(QFile::encodeName(QDir::tempPath()).toStdString());
        if (!runtime.empty())
            qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
    }
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qor-print"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QOR_VERSION));
    bool failed = false;
    Application.ErrorBox = [&failed, &lines](const std::string& message) {
        failed = true;
        lines.StartLine();
        std::cerr << ForShell(message) << "\n";
    };
    Application.ErrorDetail = [](const std::string& detail) {
        std::cerr << ForShell(detail) << "\n";
    };
    Application.MessageBox = [](const std::string& message) {
        std::cerr << ForShell(message) << "\n";
    };

    HeadlessHost form;
    form.ReadSettings();
    if (request.encoding.empty() && !SetLegacyCodePage(form.SavedCodePage()))
        std::cerr << "qor-print: the settings name an unknown code page, "
                  << ForShell(form.SavedCodePage()) << "; Windows-1252 is used\n";
    for (const auto& [option, on] : request.options)
        form.SetOption(option, on);
    form.StatusObserver = [](const std::string& text) { std::cerr << ForShell(text) << "\n"; };
    form.StatusDetailObserver = [](const std::string& detail) {
        std::cerr << ForShell(detail) << "\n";
    };

    // One destination for every file: one PDF, or on a queue one job per document.
    std::unique_ptr<PdfPrinterSurface> destination;
    RunGuarded([&request, &destination, pdfToStdout] {
        if (request.pdf.empty())
            destination =
                MakeCupsQueueSurface(request.queue.value_or(""), std::nullopt, request.jobOptions);
        else if (pdfToStdout)
            destination = MakePdfStreamSurface(STDOUT_FILENO);
        else
            destination =
                MakePdfFileSurface(request.pdf, std::nullopt, PdfTargetRule::OnlyOverAPdf);
    });
    if (!destination)
        return 2;
    // A queue prints the range itself; a PDF is given only the pages in it.
    std::optional<PageSelection> selection;
    if (request.pages && !request.pdf.empty())
        selection = PageSelection{*request.pages};
    // Made only when standard input is read: a killed run leaves nothing else behind.
    std::optional<QTemporaryDir> standardInputFolder;
    int worst = 0;
    for (const std::string& file : chosen) {
        const bool fromStdin = file == StandardStreamName;
        std::optional<std::string> saved;
        if (fromStdin) {
            std::string reason;
            standardInputFolder.emplace();
            saved = SaveStandardInput(*standardInputFolder, request.kind, reason);
            if (!saved) {
                lines.StartLine();
                std::cerr << "qor-print: cannot read standard input: " << ForShell(reason) << "\n";
                worst = 2;
                continue;
            }
        }
        form.ChosenTitle = fromStdin ? StandardInputTitle : "";
        form.OpenDialog1Execute = [&file, &saved, &startFolder]() -> std::optional<std::string> {
            // A project read from standard input finds its units from where the command started.
            if (saved) {
                QDir::setCurrent(startFolder);
                return *saved;
            }
            EnterFolderOf(file);  // as the open dialog leaves it
            return file;
        };
        form.PrintDialog1Execute = [&destination, &selection]() -> std::unique_ptr<PrinterSurface> {
            return std::make_unique<ProgressSurface>(*destination, std::cerr,
                                                     selection ? &*selection : nullptr);
        };
        failed = false;
        RunGuarded([&form] { RunPrintCommand(form); });
        worst = std::max(worst, Outcome(form, failed));
        form.RunningPageStart = PrintJob.RunningPage;
    }
    // A command line that failed leaves the earlier PDF as it was.
    failed = false;
    if (worst == 2) {
        RunGuarded([&destination] { destination->Abandon(); });
        return 2;
    }
    RunGuarded([&destination] { destination->Finish(); });
    if (selection && selection->written == 0) {
        lines.StartLine();
        std::cerr << "qor-print: --pages " << selection->range.Text() << ": the run has "
                  << selection->page << (selection->page == 1 ? " page" : " pages")
                  << ", none of them in the range; nothing was written\n";
        return 2;
    }
    return failed ? 2 : worst;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): one that gets this far ends the run, as it should
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = ParseCommandLine(args);
    if (const std::string* error = std::get_if<std::string>(&parsed))
        return UsageError(*error);
    CommandLine& line = std::get<CommandLine>(parsed);
    if (!line.encoding.empty() && !SetLegacyCodePage(line.encoding))
        return UsageError("unknown code page " + line.encoding +
                          " (try 1250, 1251, 1253, 932, 936, 949, 950, koi8-r)");
    switch (line.action) {
        case CommandLine::Action::Help:
            return Show(Usage);
        case CommandLine::Action::Version:
            return Show("qor-print " QOR_VERSION "\n");
        case CommandLine::Action::FormText:
            return FormText(FromShell(line.files[0]));
        case CommandLine::Action::Table:
            if (line.encoding.empty()) {
                HeadlessHost settings;
                settings.ReadSettings();
                SetLegacyCodePage(settings.SavedCodePage());
            }
            return TableText(FromShell(line.files[0]));
        case CommandLine::Action::Print:
            break;
    }
    return Print(argc, argv, line);
}
