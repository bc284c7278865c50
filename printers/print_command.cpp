#include "printers/print_command.h"

#include <exception>
#include <memory>

#include "engine/page_frame.h"
#include "engine/print_host.h"
#include "engine/status_texts.h"
#include "platform/base/failure_reason.h"
#include "platform/base/short_text.h"
#include "printers/file_printers.h"

namespace {

struct FileKind {
    const char* extension;
    void (*printer)(PrintHost&);
};

// Tested in this order; the first match is taken.
const FileKind Dispatch[] = {
    {"DPR", PrintProject},
    {"PAS", PrintUnit},
    {"INC", PrintUnit},
    {"TXT", PrintTextFile},
    {"DFM", PrintFormIfExists},
    // Lazarus: a project, a unit (two letters, so the dot counts) and a text form.
    {"LPR", PrintProject},
    {".PP", PrintUnit},
    {"LFM", PrintFormIfExists},
    // Cross-platform forms: the same binary and text forms as a .dfm.
    {"XFM", PrintFormIfExists},
    // The project files of today's IDEs: a Delphi package, a Lazarus project's
    // settings and a Lazarus package.
    {"DPK", PrintProject},
    {"LPI", PrintLazarusProject},
    {"LPK", PrintLazarusPackage},
};

// Says which kind of file has no printer: the name's extension, if it has one.
std::string UnknownKindReason(const std::string& name) {
    const auto nameStart = name.find_last_of('/');
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart))
        return "unknown kind of file (no extension)";
    return "unknown kind of file \"" + name.substr(dot) + "\"";
}

// Marks the command as running and lets go of its printer however it ends. A
// command that fails ends its open document and gives its printer's output up
// (a PDF file keeps the earlier file; a queue takes what was printed) before
// the error is shown, and the options panel is back so the next command
// starts clean. This is the one owner of that cleanup.
class RunningCommand {
  public:
    explicit RunningCommand(PrintHost& form) : form_(form) { form_.CommandRunning = true; }
    ~RunningCommand() {
        if (installed_ && form_.Printer && stopped_) {
            form_.Printer->Abandon();
        } else if (installed_ && form_.Printer && !finished_) {
            try {
                if (form_.Printer->Printing())
                    form_.Printer->EndDoc();
            } catch (const std::exception&) {
                // The first error is the one the user sees.
            }
            try {
                form_.Printer->Abandon();
            } catch (const std::exception&) {
                // The first error is the one the user sees.
            }
        }
        PrintJob.Prn.Reset();
        if (installed_)
            form_.Printer.reset();
        form_.ShowOptionsPanel();
        form_.CommandRunning = false;
        form_.StopRequested = false;
    }
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;

    // The printer chosen in the dialog takes every document of the command.
    void Install(std::unique_ptr<PrinterSurface> printer) {
        form_.Printer = std::move(printer);
        installed_ = true;
    }
    // The user stopped the command: nothing it printed is kept.
    void Stop() { stopped_ = true; }
    // Completes the printer's output; a failure here is the command's failure.
    void Finish() {
        finished_ = true;
        form_.Printer->Finish();
    }

  private:
    PrintHost& form_;
    bool installed_ = false;
    bool finished_ = false;
    bool stopped_ = false;
};

void DispatchByKind(PrintHost& form) {
    const std::string kind = UpperAscii(PrintJob.FileExt);
    for (const FileKind& fileKind : Dispatch) {
        if (kind == fileKind.extension) {
            fileKind.printer(form);
            return;
        }
    }
    form.SetErrorStatus(CantPrintText,
                        ReasonLine(PrintJob.FileName, UnknownKindReason(PrintJob.FileName)));
}

}  // namespace

void RunPrintCommand(PrintHost& form) {
    if (form.CommandRunning)
        return;  // the job state holds one command at a time
    RunningCommand running(form);

    const std::optional<std::string> chosen =
        form.OpenDialog1Execute ? form.OpenDialog1Execute() : std::nullopt;
    if (!chosen)
        return;
    std::unique_ptr<PrinterSurface> printer =
        form.PrintDialog1Execute ? form.PrintDialog1Execute() : nullptr;
    if (!printer)
        return;
    running.Install(std::move(printer));
    // Only a stop asked for while the command prints counts.
    form.StopRequested = false;

    for (WorkList* list : {&form.ListBox1, &form.ListBox2, &form.ListBox3, &form.ListBox4,
                           &form.ListBox5, &form.ListBox6})
        list->Clear();
    form.memo1.Clear();
    form.LeftOut.clear();
    PrintJob.LineCount = 0;
    PrintJob.RunningPage = form.RunningPageStart;
    // The file is opened and dispatched by its whole path; only what is shown is cut.
    PrintJob.FileName = *chosen;
    // Standard input has a title of its own; a file is shown by its name.
    PrintJob.HeaderTitle =
        form.ChosenTitle.empty() ? TitleOfName(*chosen) : ShortText(form.ChosenTitle);
    PrintJob.NameLength = static_cast<int16_t>(CharacterCount(PrintJob.HeaderTitle));
    PrintJob.FileExt = ShortText(LastCharacters(PrintJob.FileName, 3));
    form.ClearStatus();

    try {
        DispatchByKind(form);
    } catch (const PrintStopped& stopped) {
        running.Stop();
        form.SetStatus(stopped.what());
        form.SetGauge(0);
        return;
    }
    running.Finish();

    // A printer that failed said so in the status line; that text stays.
    if (!form.StatusIsError())
        form.SetStatus(DoneText);
    form.SetGauge(0);
}
