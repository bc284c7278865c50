#pragma once
class TForm1;

// Header, footer and frame (or two blank channel lines) of the current page.
void PrintPageHeader(TForm1& form);
// Ends the current page; callers follow it with PageNo + 1 and PrintPageHeader.
void StartNewPage(TForm1& form);
