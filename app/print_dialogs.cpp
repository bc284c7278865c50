#include "app/print_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/file_names.h"
#include "platform/qt_surface.h"

std::optional<std::string> RunOpenDialog1(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(QDir::current());
    const QStringList filters{QStringLiteral("Delphi Project (*.dpr)"),
                              QStringLiteral("Pascal (*.pas *.inc)"),
                              QStringLiteral("Text (*.txt)"), QStringLiteral("DFM (*.dfm)")};
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QFileInfo chosen(dialog.selectedFiles().first());
    QDir::setCurrent(chosen.absolutePath());
    return PathToName(chosen.absoluteFilePath());
}

QString ProposedPdfName(const std::string& source) {
    const QFileInfo file(NameToPath(source));
    return file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
}

std::unique_ptr<PrinterSurface> RunPrintDialog1(QWidget* parent, const std::string& source) {
    QPrinter printer(QPrinter::HighResolution);
    // Proposed for "Print to File" only: choosing a printer clears it.
    if (!source.empty())
        printer.setOutputFileName(ProposedPdfName(source));
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return MakeChosenPrinterSurface(printer);
}
