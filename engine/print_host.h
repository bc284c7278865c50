#pragma once
// What the engine and the file printers use of the window: the line buffer
// and the work lists it owns, the printer of the running command, the six
// options, the status line and the progress shown while printing. The window
// implements it, and so does the shell command, which has no window.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/print_job.h"
#include "engine/print_options.h"
#include "engine/printer_surface.h"

// Raised by the page frame when the user asked the running command to stop;
// the print command catches it and drops what the command printed.
constexpr const char* StoppedText = "The print was stopped.";
class PrintStopped : public std::runtime_error {
  public:
    PrintStopped() : std::runtime_error(StoppedText) {}
};

// A file the command passed over: a unit a project names that is not there,
// a form file that is missing. The status texts do not say it; the host may.
struct LeftOutFile {
    std::string name;
    std::string reason;
};

class PrintHost {
  public:
    virtual ~PrintHost() = default;

    LineBuffer memo1;   // the line buffer, never seen
    WorkList ListBox1;  // unit files of a project
    WorkList ListBox2;  // table paths of a form
    WorkList ListBox3;  // procedure headings
    WorkList ListBox4;  // records
    WorkList ListBox5;  // variables
    WorkList ListBox6;  // constants

    // The printer chosen for the running print command; every print document
    // of the command goes to it.
    std::unique_ptr<PrinterSurface> Printer;

    // The two dialogs of the print command, replaceable by tests and by the
    // command line: the chosen file's full path (nothing when cancelled), and
    // the chosen printer (null when cancelled).
    std::function<std::optional<std::string>()> OpenDialog1Execute;
    std::function<std::unique_ptr<PrinterSurface>()> PrintDialog1Execute;

    bool CommandRunning = false;
    // The last text the running command wrote to the status line.
    std::string LastStatus;
    // What the chosen file is called in page headers and the status line when
    // its name is not the one to show (a source read from standard input
    // into a file of our own); empty: its name.
    std::string ChosenTitle;
    // Where a command's running page counter starts: 1 for the Print button;
    // the command line's later files carry it on from the file before.
    int32_t RunningPageStart = 1;
    // Told every status text as it is set (the command line reports them).
    std::function<void(const std::string&)> StatusObserver;
    // The second line of an error status, saying which file failed and why;
    // empty for other statuses. Told to its observer after the status itself.
    std::string LastStatusDetail;
    std::function<void(const std::string&)> StatusDetailObserver;
    // Set by the user while a command runs; the next page ends the command.
    bool StopRequested = false;
    // The files the running command passed over, in the order met.
    std::vector<LeftOutFile> LeftOut;

    // Writes the status line and remembers the text for the command's outcome.
    void SetStatus(const std::string& text);
    // A status that reports a failed print; the command then does not say "Done!".
    // The detail names the file and the reason.
    void SetErrorStatus(const std::string& text, const std::string& detail = {});
    // Whether the last status written was an error.
    bool StatusIsError() const { return statusIsError_; }
    // A new command starts with no status of its own.
    void ClearStatus() {
        LastStatus.clear();
        LastStatusDetail.clear();
        statusIsError_ = false;
    }

    // The options as the engine and the printers read them.
    virtual bool Option(PrintOption option) const = 0;
    bool IncludeDfm() const { return Option(IncludeDfmOption); }    // "Include DFM"
    bool CanvasMode() const { return Option(CanvasModeOption); }    // "Boxes": canvas mode
    bool Numbered() const { return Option(NumberedOption); }        // "Numbered"
    bool Summary() const { return Option(SummaryOption); }          // "Summary"
    bool DbStructure() const { return Option(DbStructureOption); }  // "DB Structure"
    bool FormPicture() const { return Option(FormPictureOption); }  // "Form"

    // The progress shown while printing.
    virtual void SetGauge(int percent) = 0;
    virtual void ShowBufferCounts(int totalPages, int lineCount) = 0;
    virtual void ShowPageNo(int pageNo) = 0;
    // Which of a project's units prints now, 1 to files; 0 of 0 while the
    // project itself prints and its units are not yet known.
    virtual void ShowFileCount(int file, int files) = 0;
    // The options panel hides the progress panel except while a document prints.
    virtual void HideOptionsPanel() = 0;
    virtual void ShowOptionsPanel() = 0;

  protected:
    // Shows a status text where the host shows its status line.
    virtual void ShowStatus(const std::string& text) = 0;

  private:
    bool statusIsError_ = false;
};
