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
#include <QFileInfo>
#include <QGuiApplication>

#include "cli/headless_host.h"
#include "cli/options.h"
#include "cli/progress_surface.h"
#include "cli/shell_text.h"
#include "cli/standard_streams.h"
#include "engine/event_guard.h"
#include "engine/status_texts.h"
#include "platform/base/application.h"
#include "platform/base/errors.h"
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
    std::cerr << "qor-print: " << message << "\n\n" << Usage;
    return 2;
}

// A listing that did not reach standard output whole is an error of its own.
int OutputLost(const std::string& reason) {
    std::cerr << "qor-print: cannot write to standard output: " << reason << "\n";
    return 2;
}

int FormText(const std::string& name) {
    CheckedStandardOutput out;
    const auto path = ResolveOldStyleName(name);
    std::ifstream in;
    if (path)
        in.open(QFile::encodeName(*path).toStdString(), std::ios::binary);
    if (!path || !in) {
        std::cerr << UnexpectedErrorText << '\n';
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
    } catch (const StreamError&) {
        if (const auto failure = out.Failure())
            return OutputLost(*failure);
        std::cerr << UnexpectedErrorText << '\n';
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
// mistake) is refused before anything is written over it.
std::optional<std::string> CheckPdfTarget(const std::string& name) {
    QFile file(QFile::decodeName(name.c_str()));
    if (!QFileInfo(file).isFile() || file.size() == 0 || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.read(5) == "%PDF-")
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
    if (const auto error = CheckPdfTarget(request.pdf))
        return UsageError(*error);

    // Every name is taken before the current directory moves to a file's folder.
    std::vector<QFileInfo> chosen;
    for (const std::string& file : request.files)
        chosen.emplace_back(QFile::decodeName(file.c_str()));
    for (QFileInfo& file : chosen)
        file.makeAbsolute();
    if (!request.pdf.empty())
        request.pdf =
            PathToName(QFileInfo(QFile::decodeName(request.pdf.c_str())).absoluteFilePath());

    // Qt's own messages stay out of the report; an interrupted run leaves no
    // half-written PDF; an error starts on a line of its own.
    InstallQtMessageHandler();
    InstallInterruptCleanup();
    StandardErrorLines lines;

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
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qor-print"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QOR_VERSION));
    bool failed = false;
    Application.ErrorBox = [&failed, &lines](const std::string& message) {
        failed = true;
        lines.StartLine();
        std::cerr << ForShell(message) << "\n";
    };
    Application.ErrorDetail = [](const std::string& detail) { std::cerr << detail << "\n"; };
    Application.MessageBox = [](const std::string& message) {
        std::cerr << ForShell(message) << "\n";
    };

    HeadlessHost form;
    form.ReadSettings();
    for (const auto& [option, on] : request.options)
        form.SetOption(option, on);
    form.StatusObserver = [](const std::string& text) { std::cerr << ForShell(text) << "\n"; };

    // One destination for every file: one PDF, or on a queue one job per document.
    std::unique_ptr<PdfPrinterSurface> destination;
    RunGuarded([&request, &destination] {
        destination = request.pdf.empty() ? MakeCupsQueueSurface(request.queue.value_or(""))
                                          : MakePdfFileSurface(request.pdf);
    });
    if (!destination)
        return 2;
    int worst = 0;
    for (const QFileInfo& file : chosen) {
        form.OpenDialog1Execute = [&file]() -> std::optional<std::string> {
            const std::string path = PathToName(file.absoluteFilePath());
            EnterFolderOf(path);  // as the open dialog leaves it
            return path;
        };
        form.PrintDialog1Execute = [&destination]() -> std::unique_ptr<PrinterSurface> {
            return std::make_unique<ProgressSurface>(*destination, std::cerr);
        };
        failed = false;
        RunGuarded([&form] { RunPrintCommand(form); });
        worst = std::max(worst, Outcome(form, failed));
        form.RunningPageStart = PrintJob.RunningPage;
    }
    failed = false;
    RunGuarded([&destination] { destination->Finish(); });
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
    switch (line.action) {
        case CommandLine::Action::Help:
            std::cout << Usage;
            return 0;
        case CommandLine::Action::Version:
            std::cout << "qor-print " QOR_VERSION "\n";
            return 0;
        case CommandLine::Action::FormText:
            return FormText(FromShell(line.files[0]));
        case CommandLine::Action::Table:
            return TableText(FromShell(line.files[0]));
        case CommandLine::Action::Print:
            break;
    }
    return Print(argc, argv, line);
}
