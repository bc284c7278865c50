#include "engine/file_loading.h"

#include <QFile>
#include <QFrame>
#include <QLabel>

#include "app/main_window.h"
#include "engine/print_job.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/file_names.h"
#include "platform/source_encoding.h"
#include "platform/windows1252.h"

namespace {

constexpr int32_t LinesPerPage = 57;

// The whole file as bytes; refuses a file the line buffer cannot hold before
// reading it, and never reads more than one byte past the limit.
std::string ReadSourceBytes(const std::string& name) {
    const auto path = ResolveOldStyleName(name);
    QFile file(path ? *path : QString());
    if (!path || !file.open(QIODevice::ReadOnly))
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

void StartBufferCounters(TForm1& form) {
    PrintJob.LineCount = form.memo1.Count();
    CountUnitPages(form);
    PrintJob.PageNo = 1;
    PrintJob.LineOnPage = 1;
    PrintJob.ProcHeading = false;
    PrintJob.InImplementation = false;
    form.Label5->setText(QString::number(PrintJob.TotalPages));
    form.Label6->setText(QString::number(PrintJob.LineCount));
}

void LoadSourceFile(TForm1& form, SourceKind kind) {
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

void CountUnitPages(TForm1&) {
    PrintJob.TotalPages = 0;
    PrintJob.TotalPages = static_cast<int16_t>(PrintJob.LineCount / LinesPerPage);
    if (PrintJob.LineCount % LinesPerPage > 0)
        PrintJob.TotalPages = static_cast<int16_t>(PrintJob.TotalPages + 1);
}

void OpenPrinterChannel(TForm1& form) {
    form.Panel1->hide();
    PrintJob.Prn.Assign(form.Printer.get());
    PrintJob.Prn.Rewrite(PrintJob.HeaderTitle);
}

void ClosePrinterChannel(TForm1& form) {
    PrintJob.Prn.Close();
    form.Panel1->show();
}
