#pragma once
class PrintHost;

// Header, footer and frame (or two blank channel lines) of the current page.
void PrintPageHeader(PrintHost& form);
// Ends the current page; callers follow it with PageNo + 1 and PrintPageHeader.
void StartNewPage(PrintHost& form);
