#pragma once
#include <array>
#include <string>

class PrintHost;

// The 64 reserved words, upper case, in table order.
extern const std::array<const char*, 64> Keywords;

// Prints line LineIndex of the line buffer, styled; does not move CurY.
void PrintSourceLine(PrintHost& form);
// Steps of PrintSourceLine: one character (its UTF-8 bytes), and the word just scanned.
void PrintStyledChar(PrintHost& form, const std::string& c);
void ClassifyWord(PrintHost& form);
// Prints LineIndex + 1 in front of the line.
void PrintLineNumber(PrintHost& form);
