#pragma once
// The two standard dialogs of the print command.
#include <memory>
#include <optional>
#include <string>

#include <QString>

#include "engine/printer_surface.h"
#include "platform/print/pdf_surface.h"

#include <QStringList>

class QPrinter;
class QWidget;

// One file, by the four filters; a typed name need not exist. Afterwards the
// current directory is the chosen file's folder, as the old dialog left it.
// It opens in the folder of the last file chosen, in this run or an earlier
// one, and is wide enough for its columns.
std::optional<std::string> RunOpenDialog1(QWidget* parent);
QStringList OpenDialog1Filters();
// The folder the open dialog last left, kept in the settings file; empty when
// none is kept.
std::string LastFolder();
void RememberLastFolder(const std::string& folder);
// The dialog's selection as the print command takes it: the whole path, the
// file system's own name; the current directory becomes the folder where the
// file was found.
std::string ChosenFile(const QString& selected);
// The printer (or "Print to File" for a PDF) that every document of the
// command goes to; null when cancelled. Printing to a file proposes the
// source's name with ".pdf" in the source's folder. `pdfFile`, when given,
// receives the PDF file chosen, empty for a printer.
std::unique_ptr<PrinterSurface> RunPrintDialog1(QWidget* parent, const std::string& source,
                                                QString* pdfFile = nullptr);
QString ProposedPdfName(const std::string& source);
// The destination chosen in a print dialog: its output file when it has one,
// else its printer; on the paper chosen there.
std::unique_ptr<PdfPrinterSurface> MakeChosenPrinterSurface(const QPrinter& chosen);
