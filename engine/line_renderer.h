#pragma once
#include <array>
#include <string>

class TForm1;

// The 64 reserved words, upper case, in table order.
extern const std::array<const char*, 64> Keywords;

// Prints line LineIndex of the line buffer, styled; does not move CurY.
void PrintSourceLine(TForm1& form);
// Steps of PrintSourceLine: one character (its UTF-8 bytes), and the word just scanned.
void PrintStyledChar(TForm1& form, const std::string& c);
void ClassifyWord(TForm1& form);
// Prints LineIndex + 1 in front of the line.
void PrintLineNumber(TForm1& form);
