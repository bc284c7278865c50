// PrintTextFile: a plain text file, long lines wrapped after every 98 characters.
#include "engine/buffer_printer.h"
#include "engine/file_loading.h"
#include "engine/line_renderer.h"
#include "engine/page_frame.h"
#include "engine/page_layout.h"
#include "engine/print_host.h"
#include "engine/row_layout.h"
#include "platform/base/short_text.h"
#include "printers/file_printers.h"

namespace {

constexpr std::size_t WrapLength = 98;
constexpr int UnnumberedIndent = 22;

// A line (or a piece of one) drawn plainly, in the font the page header left;
// a piece wider than the body goes on in further rows.
void PrintPlainLine(PrintHost& form, const std::string& text) {
    if (!form.CanvasMode() && !form.Numbered())
        PrintJob.Prn.WriteRightAligned(" ", UnnumberedIndent);
    PrintPlainRows(form, text, UnnumberedIndent);
    if (!form.CanvasMode())
        PrintJob.Prn.WriteLn();
}

// The line's rows: pieces of 98 characters, each numbered like the first.
// `shorten` keeps the buffer line's first piece only, as printing does.
void PrintTextLineRows(PrintHost& form, bool shorten) {
    const std::string line = form.memo1.Line(PrintJob.LineIndex);
    // Characters are counted, not bytes: a UTF-8 line wraps where it would on paper.
    std::string_view rest = line;
    for (bool first = true; first || !rest.empty(); first = false) {
        const std::string piece(FirstCharacters(rest, WrapLength));
        rest.remove_prefix(piece.size());
        if (first && shorten && !rest.empty())
            form.memo1.Replace(PrintJob.LineIndex, piece);
        // Each piece takes a place of its own, so no piece runs into the footer.
        if (!first)
            TakeNextRow(form);
        if (form.Numbered())
            PrintLineNumber(form);
        PrintPlainLine(form, piece);
    }
}

void PrintTextLine(PrintHost& form) {
    BreakPageWhenFull(form);
    PrintTextLineRows(form, true);
    ShowLineProgress(form);
    PrintJob.CurY = static_cast<int16_t>(PrintJob.CurY + LineStep);
    ++PrintJob.LineOnPage;
}

// How the page count lays a line out: as printed, the buffer left alone.
void CountTextLineRows(PrintHost& form) {
    PrintTextLineRows(form, false);
}

}  // namespace

void PrintTextFile(PrintHost& form) {
    LoadSourceFile(form, SourceKind::AsWritten, CountTextLineRows);
    OpenPrinterChannel(form);
    PrintPageHeader(form);

    const int32_t lastLine = PrintJob.LineCount - 1;
    for (PrintJob.LineIndex = 0; PrintJob.LineIndex <= lastLine; ++PrintJob.LineIndex)
        PrintTextLine(form);

    form.SetGauge(100);
    ClosePrinterChannel(form);
}
