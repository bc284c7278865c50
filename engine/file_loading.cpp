#include "engine/file_loading.h"

#include <algorithm>

#include <QFile>

#include "engine/navigation_marks.h"
#include "engine/page_layout.h"
#include "engine/print_host.h"
#include "engine/print_job.h"
#include "platform/base/application.h"
#include "platform/base/code_page.h"
#include "platform/base/errors.h"
#include "platform/base/failure_reason.h"
#include "platform/base/file_names.h"
#include "platform/base/source_encoding.h"
#include "platform/base/text_probe.h"

namespace {

// The width of the channel's lines that the last page count laid text-mode rows out on.
int countedOnWidth = 0;

int ChannelWidth(const PrintHost& form) {
    return form.Printer ? form.Printer->PageWidth() - form.Printer->PrintableLeft() : 0;
}

// The load's error, with a second line saying why the file could not be read.
[[noreturn]] void RaiseCannotOpen(const std::string& name, const std::string& reason) {
    throw PlatformError(FormatMessage("Cannot open file %s", name), ReasonLine(name, reason));
}

[[noreturn]] void RefuseLargeFile(const std::string& name, long long size) {
    throw PlatformError(FormatMessage(TooLargeSourceText, name),
                        FormatMessage("%d bytes: a source holds at most 64 MiB", size));
}

// The whole file as bytes; refuses a file too large to be a source before
// reading it, and never reads more than one byte past the limit. A source must
// be a text: a program or an image named like one would print as pages of
// garbage, so its start is looked at before it is read.
std::string ReadSourceBytes(const std::string& name, SourceKind kind) {
    const auto path = ResolveOldStyleName(name);
    QFile file;
    if (!path || !OpenFile(file, *path))
        RaiseCannotOpen(name, OpenFailureReason(name));
    if (file.size() > MaxSourceFileSize)
        RefuseLargeFile(name, file.size());
    if (kind == SourceKind::AsWritten)
        if (const auto reason = NotTextReason(file.peek(TextProbeSize).toStdString()))
            RaiseCannotOpen(name, *reason);
    // Read up to one byte past the limit: the file may have grown since its
    // size was taken, or have no size to tell. The bytes go straight into the
    // text: a buffer of its own would be cleared for every file a project prints.
    constexpr qint64 Piece = 1 << 20;
    const qint64 size = file.size();
    std::string bytes;
    std::size_t filled = 0;
    while (filled <= static_cast<std::size_t>(MaxSourceFileSize)) {
        // The size as taken and one byte more, then pieces while it grows.
        const qint64 left = size + 1 - static_cast<qint64>(filled);
        const qint64 wanted = std::min<qint64>(
            left > 0 ? left : Piece, MaxSourceFileSize + 1 - static_cast<qint64>(filled));
        bytes.resize(filled + static_cast<std::size_t>(wanted));
        const qint64 got = file.read(bytes.data() + filled, wanted);
        // A file that cannot be read would otherwise print as an empty one.
        if (got < 0 || file.error() != QFileDevice::NoError)
            RaiseCannotOpen(name, file.errorString().toStdString());
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    if (bytes.size() > static_cast<std::size_t>(MaxSourceFileSize))
        RefuseLargeFile(name, static_cast<long long>(bytes.size()));
    return bytes;
}

}  // namespace

void StartBufferCounters(PrintHost& form, const LinePrinter& lines) {
    PrintJob.PageCountLines = lines;
    PrintJob.LineCount = form.memo1.Count();
    CountUnitPages(form);
    PrintJob.PageNo = 1;
    PrintJob.LineOnPage = 1;
    PrintJob.ProcHeading = false;
    PrintJob.InImplementation = false;
    form.ShowBufferCounts(PrintJob.TotalPages, PrintJob.LineCount);
}

void LoadSourceFile(PrintHost& form, SourceKind kind, const LinePrinter& lines) {
    form.SetStatus(PrintJob.HeaderTitle);
    form.memo1.Clear();
    {
        // The file's bytes go as soon as they are decoded, before the lines are made.
        std::string bytes = ReadSourceBytes(PrintJob.FileName, kind);
        const std::string text =
            kind == SourceKind::ConvertedForm ? LegacyToUtf8(bytes) : DecodeSourceText(bytes);
        std::string().swap(bytes);
        form.memo1.LoadFromBytes(text);
    }
    PrintJob.FileDate = DateTimeText(FileAge(PrintJob.FileName));
    StartBufferCounters(form, lines);
    // Lets the status line and the labels repaint before printing starts.
    Application.ProcessMessages();
}

void CountUnitPages(PrintHost& form) {
    // Without a printer (or a way to print the lines) every line is one row.
    const int64_t rows = form.Printer && PrintJob.PageCountLines
                             ? CountPrintedRows(form, PrintJob.PageCountLines)
                             : PrintJob.LineCount;
    PrintJob.TotalPages = 0;
    PrintJob.TotalPages = static_cast<int16_t>(rows / LinesPerPage);
    if (rows % LinesPerPage > 0)
        PrintJob.TotalPages = static_cast<int16_t>(PrintJob.TotalPages + 1);
    countedOnWidth = ChannelWidth(form);
}

void OpenPrinterChannel(PrintHost& form) {
    form.HideOptionsPanel();
    PrintJob.Prn.Assign(form.Printer.get());
    PrintJob.Prn.Rewrite(PrintJob.HeaderTitle);
    // Text mode's rows depend on the page's width, which a queue knows only
    // once its document has begun.
    if (!form.CanvasMode() && PrintJob.PageCountLines && ChannelWidth(form) != countedOnWidth) {
        CountUnitPages(form);
        form.ShowBufferCounts(PrintJob.TotalPages, PrintJob.LineCount);
    }
    MarkDocumentStart(form);
}

void ClosePrinterChannel(PrintHost& form) {
    PrintJob.Prn.Close();
    form.ShowOptionsPanel();
}
