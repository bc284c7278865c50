#pragma once
// The file printers: each takes the window, reads FileName and HeaderTitle,
// and returns nothing.
class PrintHost;

void PrintProject(PrintHost& form);         // .dpr, .dpk, .lpr and the XML beside them
void PrintLazarusProject(PrintHost& form);  // .lpi: its program, then its units
void PrintLazarusPackage(PrintHost& form);  // .lpk: its XML as text, then its units
void PrintUnit(PrintHost& form);
void PrintUnitSummary(PrintHost& form);
void PrintUnitForm(PrintHost& form);  // the form follow-up of a unit
void PrintTextFile(PrintHost& form);
void PrintFormIfExists(PrintHost& form);
void PrintForm(PrintHost& form);
void PrintTableStructure(PrintHost& form);
