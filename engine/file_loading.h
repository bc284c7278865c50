#pragma once
#include "engine/buffer_printer.h"
#include "engine/row_layout.h"

class PrintHost;

// What is loaded: a source as written (UTF-8 or the legacy code page, told by
// its bytes), or the text of a converted binary form, in the legacy code page.
enum class SourceKind { AsWritten, ConvertedForm };

// Reads FileName into the line buffer and starts the per-file counters; the
// pages are counted as `lines` prints the lines (a file printer's renderer by default).
void LoadSourceFile(PrintHost& form, SourceKind kind = SourceKind::AsWritten,
                    const LinePrinter& lines = PrintFileLineRows);
// The per-file counters from the buffer's lines: LineCount, TotalPages, PageNo
// and LineOnPage 1, no procedure heading or implementation part yet, and the
// counts shown in the progress panel.
void StartBufferCounters(PrintHost& form, const LinePrinter& lines);
// TotalPages: the pages of LinesPerPage rows that the lines take, a line
// wider than the body taking a row for each of its continuations.
void CountUnitPages(PrintHost& form);
// Hides the options panel and opens Prn: begins a print document.
void OpenPrinterChannel(PrintHost& form);
// Closes Prn, which ends the document, and shows the options panel again.
void ClosePrinterChannel(PrintHost& form);

// Largest file the line buffer accepts, in bytes: far more than any source,
// little enough that its lines fit in memory.
constexpr long long MaxSourceFileSize = 64LL << 20;
// The refusal of a larger file, its name in place of %s.
constexpr const char* TooLargeSourceText = "Text greater than 64 MiB: %s";
