// BitBtn1Click, the print command: pick a file and a printer, reset the job,
// and hand the file to the printer for its kind.
#include <exception>
#include <memory>

#include <QProgressBar>

#include "app/main_window.h"
#include "engine/short_text.h"
#include "platform/file_names.h"
#include "printers/file_printers.h"

namespace {

struct FileKind {
    const char* extension;
    void (*printer)(TForm1&);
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
};

const char* const CantPrint = "Can't print this file...";

// The command's last status text is one of the printers' error messages. The
// missing-form message is compared whole, as it was cut, so a long path still
// counts; cut, it can equal the title of a form that was printed, which exists.
bool IsErrorStatus(const std::string& status) {
    return status == CantPrint || status == "Unexpected ERROR!" ||
           (status == ShortText(PrintJob.FormFileName + " file not find!") &&
            !FileExists(PrintJob.FormFileName));
}

// Marks the command as running and lets go of its printer however it ends. A
// command that fails keeps what it printed: its open document is ended and the
// printer's output completed before the error is shown.
class RunningCommand {
  public:
    explicit RunningCommand(TForm1& form) : form_(form) { form_.CommandRunning = true; }
    ~RunningCommand() {
        if (installed_ && form_.Printer && !finished_) {
            try {
                if (form_.Printer->Printing())
                    form_.Printer->EndDoc();
                form_.Printer->Finish();
            } catch (const std::exception&) {
                // The first error is the one the user sees.
            }
        }
        PrintJob.Prn.Reset();
        if (installed_)
            form_.Printer.reset();
        form_.CommandRunning = false;
    }
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;

    // The printer chosen in the dialog takes every document of the command.
    void Install(std::unique_ptr<PrinterSurface> printer) {
        form_.Printer = std::move(printer);
        installed_ = true;
    }
    // Completes the printer's output; a failure here is the command's failure.
    void Finish() {
        finished_ = true;
        form_.Printer->Finish();
    }

  private:
    TForm1& form_;
    bool installed_ = false;
    bool finished_ = false;
};

}  // namespace

void TForm1::BitBtn1Click() {
    if (CommandRunning)
        return;  // the job state holds one command at a time
    RunningCommand running(*this);

    const std::optional<std::string> chosen =
        OpenDialog1Execute ? OpenDialog1Execute() : std::nullopt;
    if (!chosen)
        return;
    std::unique_ptr<PrinterSurface> printer = PrintDialog1Execute ? PrintDialog1Execute() : nullptr;
    if (!printer)
        return;
    running.Install(std::move(printer));

    for (WorkList* list : {&ListBox1, &ListBox2, &ListBox3, &ListBox4, &ListBox5, &ListBox6})
        list->Clear();
    memo1.Clear();
    PrintJob.LineCount = 0;
    PrintJob.RunningPage = RunningPageStart;
    // The file is opened and dispatched by its whole path; only what is shown is cut.
    PrintJob.FileName = *chosen;
    PrintJob.HeaderTitle = ShortText(*chosen);
    PrintJob.NameLength = static_cast<int16_t>(CharacterCount(PrintJob.HeaderTitle));
    PrintJob.FileExt = ShortText(LastCharacters(PrintJob.FileName, 3));
    LastStatus.clear();

    const std::string kind = UpperAscii(PrintJob.FileExt);
    bool printed = false;
    for (const FileKind& fileKind : Dispatch) {
        if (kind == fileKind.extension) {
            fileKind.printer(*this);
            printed = true;
            break;
        }
    }
    if (!printed)
        SetStatus(CantPrint);
    running.Finish();

    if (!IsErrorStatus(LastStatus))
        SetStatus("Done!");
    Gauge1->setValue(0);
}
