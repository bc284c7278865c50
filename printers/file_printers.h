#pragma once
// The file printers: each takes the window, reads FileName and HeaderTitle,
// and returns nothing.
class TForm1;

void PrintProject(TForm1& form);
void PrintUnit(TForm1& form);
void PrintUnitSummary(TForm1& form);
void PrintUnitForm(TForm1& form);  // the form follow-up of a unit
void PrintTextFile(TForm1& form);
void PrintFormIfExists(TForm1& form);
void PrintForm(TForm1& form);
void PrintTableStructure(TForm1& form);
