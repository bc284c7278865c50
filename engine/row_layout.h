#pragma once
// The rows of a printed line. A line wider than the body goes on in further
// rows at the body's left edge, each taking one of the page's places (a new
// page when the page is full). A continuation row carries ContinuationMark
// where a line number stands on a line's first row, so that paper and a text
// copied from the PDF both tell it from a line of its own.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class PrintHost;

// In the body fonts and in Latin-1: never a missing glyph, copied as itself.
extern const char* const ContinuationMark;

// Prints line LineIndex of the buffer as a line loop does, rows and all; the
// page count lays the lines out with it, drawing nothing.
using LinePrinter = std::function<void(PrintHost&)>;

// The renderer's line: its first row starts at the current place; at its end
// the heading box, if any, is drawn round the rows the line took.
void BeginLineRows(PrintHost& form);
void EndLineRows(PrintHost& form);
// The word (a run of characters up to a blank) that starts at the character
// the renderer draws next, or nothing: a word that would not fit the row's
// rest but fits a row goes on whole in the next row. Lives until the next call.
void NoteWordAhead(std::string_view word);
// Canvas mode: the line is a procedure heading, its box `width` wide from the box's left.
void FrameHeadingRows(int width);
// Before the renderer draws the character c in the current font: the line goes
// on in the next row when c would pass the body's right edge.
void ContinueRowIfFull(PrintHost& form, const std::string& c);
// The next place on the page for a further row of the line being printed;
// a full page is ejected and the next one's frame printed.
void TakeNextRow(PrintHost& form);
// The line's next row: the next place on the page, the mark, and in text
// mode the channel at the body's left edge. `unnumberedField` is the width, in
// blanks, of the indent an unnumbered first row starts with (0 for none).
void StartContinuationRow(PrintHost& form, int unnumberedField);
// Plain text from where the row has got to, in as many rows as it takes; in
// text mode the caller ends the line.
void PrintPlainRows(PrintHost& form, const std::string& text, int unnumberedField);

// The rows the buffer's lines take when `printLine` prints each of them in
// turn from the top of a document, measured on the printer without printing.
// Leaves the print job, the work lists and the printer as they were.
int64_t CountPrintedRows(PrintHost& form, const LinePrinter& printLine);
