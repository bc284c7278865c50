// PrintUnit: a unit printed line by line while its declarations are gathered.
#include "engine/buffer_printer.h"
#include "engine/file_loading.h"
#include "engine/page_frame.h"
#include "engine/print_host.h"
#include "platform/base/short_text.h"
#include "printers/file_printers.h"
#include "printers/line_tests.h"

namespace {

// LineIndex counts from zero, so the line at index 4 is listed as "5 - " followed by its text.
std::string NumberedEntry(const std::string& line) {
    return std::to_string(PrintJob.LineIndex + 1) + " - " + line;
}

// The declaration scan: a line-oriented text search, not a parse. The nine
// rules run in this order, each on the state the one before left.
void ScanDeclarationLine(PrintHost& form) {
    const std::string& L = form.memo1.Line(PrintJob.LineIndex);
    // U serves the keyword searches in any letter case, while L keeps the text as written for the
    // lists and the punctuation tests.
    const std::string U = UpperAscii(L);

    if (!Contains(L, ":") || Contains(L, "PROCEDURE"))
        PrintJob.InVarSection = false;
    const std::size_t p = PositionOf(U, "VAR");
    // The keyword's position in the upper-cased copy, with its length, goes to OpensSection only
    // when the search returned a position above zero.
    if (p > 0 && OpensSection(L, p, 3))
        PrintJob.InVarSection = true;
    if (PrintJob.InVarSection) {
        // Only lines where VAR sits at the first position, or follows a space, get their line
        // number in the variable list.
        const bool numbered = p == 1 || Contains(U, " VAR");
        form.ListBox5.Add(numbered ? NumberedEntry(L) : L);
    }

    const std::size_t q = PositionOf(U, "CONST");
    if (q > 0 && OpensSection(L, q, 5))
        PrintJob.InConstSection = true;
    if (PrintJob.InConstSection)
        form.ListBox6.Add(L);
    // The line is listed before the semicolon test, so the line that closes a constant section is
    // still in the list.
    if (Contains(L, ";"))
        PrintJob.InConstSection = false;

    if (Contains(U, "RECORD") && !Contains(U, "'RECORD")) {
        // The LineIndex check keeps the first line from asking for the line before it.
        const bool previousHasEquals =
            PrintJob.LineIndex > 0 && Contains(form.memo1.Line(PrintJob.LineIndex - 1), "=");
        if (Contains(L, "=") || previousHasEquals)
            PrintJob.InRecord = true;
    }
    if (PrintJob.InRecord)
        form.ListBox4.Add(L);
    // The END test comes after the line is added, so a record's closing line is part of the record
    // list.
    if (Contains(U, "END"))
        PrintJob.InRecord = false;
}

}  // namespace

// PrintJob and the list boxes carry over from the unit printed before, so every flag and list is
// reset before the scan. PrintUnitSummary reads the lists only after the channel is closed.
void PrintUnit(PrintHost& form) {
    LoadSourceFile(form);
    OpenPrinterChannel(form);
    PrintPageHeader(form);
    PrintJob.InString = false;
    PrintJob.InRecord = false;
    PrintJob.InVarSection = false;
    PrintJob.InConstSection = false;
    form.ListBox6.Clear();
    form.ListBox5.Clear();
    form.ListBox4.Clear();
    form.ListBox3.Clear();
    form.ListBox2.Clear();

    const int32_t lastLine = PrintJob.LineCount - 1;
    for (PrintJob.LineIndex = 0; PrintJob.LineIndex <= lastLine; ++PrintJob.LineIndex) {
        ScanDeclarationLine(form);
        PrintLineStep(form, true);
    }
    form.SetGauge(100);
    ClosePrinterChannel(form);

    if (form.Summary())
        PrintUnitSummary(form);
    if (form.IncludeDfm())
        PrintUnitForm(form);
}
