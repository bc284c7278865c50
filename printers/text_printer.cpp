// PrintTextFile: a plain text file, long lines wrapped after 98 characters.
#include "engine/buffer_printer.h"
#include "engine/file_loading.h"
#include "engine/line_renderer.h"
#include "engine/page_frame.h"
#include "engine/page_layout.h"
#include "engine/print_host.h"
#include "platform/base/short_text.h"
#include "printers/file_printers.h"

namespace {

constexpr std::size_t WrapLength = 98;
constexpr int UnnumberedIndent = 22;

// A line (or continuation) drawn plainly, in the font the page header left.
void PrintPlainLine(PrintHost& form, const std::string& text) {
    if (form.CanvasMode()) {
        form.Printer->TextOut(TextLeft, PrintJob.CurY, text);
        return;
    }
    if (!form.Numbered())
        PrintJob.Prn.WriteRightAligned(" ", UnnumberedIndent);
    PrintJob.Prn.Write(text);
    PrintJob.Prn.WriteLn();
}

void PrintTextLine(PrintHost& form) {
    BreakPageWhenFull(form);

    std::string line = form.memo1.Line(PrintJob.LineIndex);
    std::string continuation;
    // Characters are counted, not bytes: a UTF-8 line wraps where it would on paper.
    const bool wrapped = CharacterCount(line) > WrapLength;
    if (wrapped) {
        line.resize(FirstCharacters(line, WrapLength).size());
        continuation = form.memo1.Line(PrintJob.LineIndex).substr(line.size());
        form.memo1.Replace(PrintJob.LineIndex, line);
    }

    const bool numbered = form.Numbered();
    if (numbered)
        PrintLineNumber(form);
    PrintPlainLine(form, line);

    if (wrapped) {
        // The continuation takes a place on the page without counting as a buffer line.
        --PrintJob.PageLines;
        PrintJob.CurY = static_cast<int16_t>(PrintJob.CurY + LineStep);
        if (numbered)
            PrintLineNumber(form);
        PrintPlainLine(form, continuation);
    }

    ShowLineProgress(form);
    PrintJob.CurY = static_cast<int16_t>(PrintJob.CurY + LineStep);
    ++PrintJob.LineOnPage;
}

}  // namespace

void PrintTextFile(PrintHost& form) {
    LoadSourceFile(form);
    OpenPrinterChannel(form);
    PrintPageHeader(form);

    const int32_t lastLine = PrintJob.LineCount - 1;
    for (PrintJob.LineIndex = 0; PrintJob.LineIndex <= lastLine; ++PrintJob.LineIndex)
        PrintTextLine(form);

    form.SetGauge(100);
    ClosePrinterChannel(form);
}
