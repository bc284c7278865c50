#pragma once
class TForm1;

// Prints the line buffer as a print document of its own.
void PrintBuffer(TForm1& form);

// The per-line step, in pieces for the file printers that add to it.
// Page-full test: ejects and prints the next page frame when the page is full.
void BreakPageWhenFull(TForm1& form);
// The file printers' fresh-line set-up of the renderer.
void ResetRendererForLine(TForm1& form);
// Optional line number, the styled line, CurY + LineStep, LineOnPage + 1.
void PrintNumberedSourceLine(TForm1& form);
// Gauge := LineIndex * 100 div LineCount.
void ShowLineProgress(TForm1& form);
// The whole step; with freshLine the renderer is reset after the page test.
void PrintLineStep(TForm1& form, bool freshLine);

constexpr int LineStep = 52;
