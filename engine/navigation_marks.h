#pragma once
// What the engine tells the printer of the way through its output, for a
// reader of a PDF: where each document starts and what it is, where each
// procedure heading stands, and which listing rows name one.
#include <string>

class PrintHost;

// The title of a document the header title alone does not describe (a
// summary, a form's picture, a table): as its header shows the file, then the kind.
std::string OutlineTitleOf(const std::string& headerTitle, const std::string& kind);
// A document has begun: its title, PrintJob.OutlineTitle when a printer set
// one (taken here), else the header's title.
void MarkDocumentStart(PrintHost& form);
// The renderer recorded the heading `entry` of the current line.
void MarkProcedureHeading(PrintHost& form, const std::string& entry);
// The buffer line about to print names a heading recorded before.
void MarkHeadingReference(PrintHost& form);
