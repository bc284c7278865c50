#pragma once
#include <string>

class PrintHost;

// Header, footer and frame (or two blank channel lines) of the current page.
void PrintPageHeader(PrintHost& form);
// Ends the current page; callers follow it with PageNo + 1 and PrintPageHeader.
void StartNewPage(PrintHost& form);
// A file's name as a page title of at most 255 characters: a longer one keeps
// the file's own name whole and loses the middle of its folders.
std::string TitleOfName(const std::string& name);
