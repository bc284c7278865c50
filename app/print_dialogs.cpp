#include "app/print_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/base/file_names.h"
#include "platform/print/pdf_surface.h"

std::optional<std::string> RunOpenDialog1(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(QDir::current());
    const QStringList filters = OpenDialog1Filters();
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ChosenFile(dialog.selectedFiles().first());
}

QStringList OpenDialog1Filters() {
    // The Lazarus kinds stand beside the old ones.
    return {QStringLiteral("Delphi Project (*.dpr *.lpr)"),
            QStringLiteral("Pascal (*.pas *.inc *.pp)"), QStringLiteral("Text (*.txt)"),
            QStringLiteral("DFM (*.dfm *.lfm)")};
}

std::string ChosenFile(const QString& selected) {
    std::string path = PathToName(QFileInfo(selected).absoluteFilePath());
    // A name typed in another letter case still leads to the file's own folder.
    EnterFolderOf(path);
    return path;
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

std::unique_ptr<PdfPrinterSurface> MakeChosenPrinterSurface(const QPrinter& chosen) {
    const QPageSize paper = chosen.pageLayout().pageSize();
    if (!chosen.outputFileName().isEmpty())
        return MakePdfFileSurface(chosen.outputFileName().toStdString(), paper);
    return MakeCupsQueueSurface(chosen.printerName().toStdString(), paper);
}
