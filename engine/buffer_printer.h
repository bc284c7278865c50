#pragma once
class PrintHost;

// Prints the line buffer as a print document of its own.
void PrintBuffer(PrintHost& form);

// The per-line step, in pieces for the file printers that add to it.
// Page-full test: ejects and prints the next page frame when the page is full.
void BreakPageWhenFull(PrintHost& form);
// The file printers' fresh-line set-up of the renderer.
void ResetRendererForLine(PrintHost& form);
// Optional line number, the styled line, CurY + LineStep, LineOnPage + 1.
void PrintNumberedSourceLine(PrintHost& form);
// Gauge := LineIndex * 100 div LineCount.
void ShowLineProgress(PrintHost& form);
// The whole step; with freshLine the renderer is reset after the page test.
void PrintLineStep(PrintHost& form, bool freshLine);

// How the page count lays out a line of a file printer (the renderer reset
// for every line) and of a listing (set up once), from the document's start.
void PrintFileLineRows(PrintHost& form);
void PrintListingLineRows(PrintHost& form);

constexpr int LineStep = 52;
