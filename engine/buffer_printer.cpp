#include "engine/buffer_printer.h"

#include <utility>

#include "engine/file_loading.h"
#include "engine/line_renderer.h"
#include "engine/navigation_marks.h"
#include "engine/page_frame.h"
#include "engine/print_host.h"
#include "engine/print_job.h"
#include "platform/base/application.h"

namespace {

constexpr int32_t ProgressScale = 100;

}  // namespace

void PrintBuffer(PrintHost& form) {
    // The listing's pages are counted below, once the document has begun.
    PrintJob.PageCountLines = nullptr;
    OpenPrinterChannel(form);
    form.SetGauge(0);
    StartBufferCounters(form, PrintListingLineRows);
    Application.ProcessMessages();
    PrintPageHeader(form);
    // A listing starts as code, whatever comment or string the file before it left open.
    PrintJob.InString = false;
    PrintJob.TextStyle = NormalStyle;
    const int32_t count = PrintJob.LineCount;
    const int32_t headingsFrom = std::exchange(PrintJob.HeadingListFrom, -1);
    for (PrintJob.LineIndex = 0; PrintJob.LineIndex < count; ++PrintJob.LineIndex) {
        if (headingsFrom >= 0 && PrintJob.LineIndex >= headingsFrom) {
            BreakPageWhenFull(form);  // the row is on the page it prints on
            MarkHeadingReference(form);
        }
        PrintLineStep(form, false);
    }
    ClosePrinterChannel(form);
}

void BreakPageWhenFull(PrintHost& form) {
    if (PrintJob.LineOnPage <= PrintJob.PageLines)
        return;
    PrintJob.LineOnPage = 1;
    StartNewPage(form);
    PrintJob.PageNo = static_cast<int16_t>(PrintJob.PageNo + 1);
    PrintPageHeader(form);
}

void ResetRendererForLine(PrintHost&) {
    PrintJob.WordStart = true;
    PrintJob.ProcHeading = false;
    // An open comment goes on into the next line.
    if (PrintJob.TextStyle != CommentStyle)
        PrintJob.TextStyle = AfterCommentStyle;
}

void PrintNumberedSourceLine(PrintHost& form) {
    if (form.Numbered())
        PrintLineNumber(form);
    PrintSourceLine(form);
    PrintJob.CurY = static_cast<int16_t>(PrintJob.CurY + LineStep);
    PrintJob.LineOnPage = static_cast<int16_t>(PrintJob.LineOnPage + 1);
}

void ShowLineProgress(PrintHost& form) {
    if (PrintJob.LineCount <= 0)
        return;
    // Progress in 32-bit arithmetic: the product wraps rather than traps.
    const auto scaled =
        static_cast<int32_t>(static_cast<int64_t>(PrintJob.LineIndex) * ProgressScale);
    form.SetGauge(scaled / PrintJob.LineCount);
}

void PrintLineStep(PrintHost& form, bool freshLine) {
    BreakPageWhenFull(form);
    if (freshLine)
        ResetRendererForLine(form);
    PrintNumberedSourceLine(form);
    ShowLineProgress(form);
}

void PrintFileLineRows(PrintHost& form) {
    if (PrintJob.LineIndex == 0)
        PrintJob.InString = false;
    ResetRendererForLine(form);
    PrintNumberedSourceLine(form);
}

void PrintListingLineRows(PrintHost& form) {
    if (PrintJob.LineIndex == 0) {
        PrintJob.InString = false;
        PrintJob.TextStyle = NormalStyle;
    }
    PrintNumberedSourceLine(form);
}
