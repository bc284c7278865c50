#include "app/print_dialogs.h"

#include <algorithm>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QTreeView>

#include "engine/print_options.h"
#include "platform/base/errors.h"
#include "platform/base/file_names.h"
#include "platform/base/ini_file.h"
#include "platform/print/pdf_surface.h"

namespace {

// Keys of the window's own, in a section the old program did not have.
const char* const OwnSection = "qor16";
const char* const LastFolderKey = "LastFolder";

// Wide enough for the name, size, type and date columns to read whole.
void SizeForColumns(QFileDialog& dialog) {
    const int em = dialog.fontMetrics().horizontalAdvance(QLatin1Char('M'));
    dialog.resize(std::max(dialog.width(), 62 * em), std::max(dialog.height(), 30 * em));
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

}  // namespace

std::optional<std::string> RunOpenDialog1(QWidget* parent) {
    QFileDialog dialog(parent);
    // Qt's own dialog under every desktop theme: the filters, the folder and
    // the columns are the program's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    const std::string remembered = LastFolder();
    dialog.setDirectory(!remembered.empty() && QFileInfo(NameToPath(remembered)).isDir()
                            ? QDir(NameToPath(remembered))
                            : QDir::current());
    const QStringList filters = OpenDialog1Filters();
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    dialog.setViewMode(QFileDialog::Detail);
    SizeForColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const std::string chosen = ChosenFile(dialog.selectedFiles().first());
    RememberLastFolder(PathToName(QDir::currentPath()));
    return chosen;
}

std::string LastFolder() {
    return ProfileFile(SettingsFileName).ReadString(OwnSection, LastFolderKey, "");
}

void RememberLastFolder(const std::string& folder) {
    try {
        ProfileFile(SettingsFileName).WriteString(OwnSection, LastFolderKey, folder);
    } catch (const PlatformError&) {
        // Only a convenience: a settings file that cannot be written does not
        // stand in the way of the print.
    }
}

QStringList OpenDialog1Filters() {
    // The Lazarus kinds and today's project files stand beside the old ones.
    return {QStringLiteral("Delphi Project (*.dpr *.dpk *.lpr *.lpi *.lpk)"),
            QStringLiteral("Pascal (*.pas *.inc *.pp)"), QStringLiteral("Text (*.txt)"),
            QStringLiteral("DFM (*.dfm *.lfm)"), QStringLiteral("All files (*)")};
}

std::string ChosenFile(const QString& selected) {
    std::string path = ChosenName(QFileInfo(selected).absoluteFilePath());
    // A name typed in another letter case still leads to the file's own folder.
    EnterFolderOf(path);
    return path;
}

QString ProposedPdfName(const std::string& source) {
    const QFileInfo file(NameToPath(source));
    return file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
}

std::unique_ptr<PrinterSurface> RunPrintDialog1(QWidget* parent, const std::string& source,
                                                QString* pdfFile) {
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
    if (pdfFile != nullptr)
        *pdfFile = printer.outputFileName();
    return MakeChosenPrinterSurface(printer);
}

std::unique_ptr<PdfPrinterSurface> MakeChosenPrinterSurface(const QPrinter& chosen) {
    const QPageSize paper = chosen.pageLayout().pageSize();
    if (!chosen.outputFileName().isEmpty())
        return MakePdfFileSurface(chosen.outputFileName().toStdString(), paper);
    return MakeCupsQueueSurface(chosen.printerName().toStdString(), paper);
}
