#pragma once
class PrintHost;

// What is loaded: a source as written (UTF-8 or the legacy code page, told by
// its bytes), or the text of a converted binary form, in the legacy code page.
enum class SourceKind { AsWritten, ConvertedForm };

// Reads FileName into the line buffer and starts the per-file counters.
void LoadSourceFile(PrintHost& form, SourceKind kind = SourceKind::AsWritten);
// The per-file counters from the buffer's lines: LineCount, TotalPages, PageNo
// and LineOnPage 1, no procedure heading or implementation part yet, and the
// counts shown in the progress panel.
void StartBufferCounters(PrintHost& form);
// TotalPages from LineCount, LinesPerPage lines a page.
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
