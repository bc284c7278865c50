#include "engine/file_loading.h"

#include <QFile>

#include "engine/page_layout.h"
#include "engine/print_host.h"
#include "engine/print_job.h"
#include "platform/base/application.h"
#include "platform/base/errors.h"
#include "platform/base/file_names.h"
#include "platform/base/source_encoding.h"
#include "platform/base/windows1252.h"

namespace {

// The whole file as bytes; refuses a file the line buffer cannot hold before
// reading it, and never reads more than one byte past the limit.
std::string ReadSourceBytes(const std::string& name) {
    const auto path = ResolveOldStyleName(name);
    QFile file;
    if (!path || !OpenFile(file, *path))
        throw PlatformError(FormatMessage("Cannot open file %s", name));
    if (file.size() > MaxSourceFileSize)
        throw PlatformError("Text greater than 32K");
    const QByteArray bytes = file.read(MaxSourceFileSize + 1);
    // A file that cannot be read would otherwise print as an empty one.
    if (file.error() != QFileDevice::NoError)
        throw PlatformError(FormatMessage("Cannot open file %s", name));
    // The file may have grown since its size was taken.
    if (bytes.size() > MaxSourceFileSize)
        throw PlatformError("Text greater than 32K");
    return bytes.toStdString();
}

}  // namespace

void StartBufferCounters(PrintHost& form) {
    PrintJob.LineCount = form.memo1.Count();
    CountUnitPages(form);
    PrintJob.PageNo = 1;
    PrintJob.LineOnPage = 1;
    PrintJob.ProcHeading = false;
    PrintJob.InImplementation = false;
    form.ShowBufferCounts(PrintJob.TotalPages, PrintJob.LineCount);
}

void LoadSourceFile(PrintHost& form, SourceKind kind) {
    form.SetStatus(PrintJob.HeaderTitle);
    form.memo1.Clear();
    const std::string bytes = ReadSourceBytes(PrintJob.FileName);
    form.memo1.LoadFromBytes(kind == SourceKind::ConvertedForm ? Windows1252ToUtf8(bytes)
                                                               : DecodeSourceText(bytes));
    PrintJob.FileDate = DateTimeText(FileAge(PrintJob.FileName));
    StartBufferCounters(form);
    // Lets the status line and the labels repaint before printing starts.
    Application.ProcessMessages();
}

void CountUnitPages(PrintHost&) {
    PrintJob.TotalPages = 0;
    PrintJob.TotalPages = static_cast<int16_t>(PrintJob.LineCount / LinesPerPage);
    if (PrintJob.LineCount % LinesPerPage > 0)
        PrintJob.TotalPages = static_cast<int16_t>(PrintJob.TotalPages + 1);
}

void OpenPrinterChannel(PrintHost& form) {
    form.HideOptionsPanel();
    PrintJob.Prn.Assign(form.Printer.get());
    PrintJob.Prn.Rewrite(PrintJob.HeaderTitle);
}

void ClosePrinterChannel(PrintHost& form) {
    PrintJob.Prn.Close();
    form.ShowOptionsPanel();
}
