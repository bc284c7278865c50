// One PDF file for a whole print command. The painter stays open from the
// first document to Finish, so every document of the command lands in the
// same file, each starting on a page of its own.
#include "platform/errors.h"
#include "platform/pdf_subset_tags.h"
#include "platform/print_error_codes.h"
#include "platform/qt_surface.h"
#include "platform/windows1252.h"

namespace {

class PdfFileSurface : public QtPrinterSurface {
  public:
    PdfFileSurface(const std::string& path, PaperSize paper) : QtPrinterSurface(paper) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(QString::fromStdString(path));
        SetUpDevice();
    }

    ~PdfFileSurface() override {
        printing_ = false;
        CompleteFile();
    }

    void BeginDoc(const std::string& title) override {
        if (printing_)
            throw PlatformError("Printing in progress");
        // A finished file is complete; starting it again would overwrite it.
        if (finished_)
            RaiseIOError(FileNotOpen);
        if (painter_.isActive()) {
            if (!printer_.newPage())
                RaiseIOError(DeviceWriteFault);
        } else {
            printer_.setDocName(DecodeWindows1252(title));
            StartPainting();
        }
        printing_ = true;
    }

    void EndDoc() override {
        RequirePrinting();
        FlushText();
        printing_ = false;
    }

    void Finish() override {
        printing_ = false;
        finished_ = true;
        if (!CompleteFile())
            RaiseIOError(DeviceWriteFault);
    }

  private:
    // Ends the painter, then names the fonts as the subsets they are; false
    // when the file could not be completed.
    bool CompleteFile() {
        if (!painter_.isActive())
            return true;
        return StopPainting() && TagFontSubsetsInFile(printer_.outputFileName());
    }

    bool finished_ = false;
};

}  // namespace

std::unique_ptr<QtPrinterSurface> MakePdfFileSurface(const std::string& path, PaperSize paper) {
    return std::make_unique<PdfFileSurface>(path, paper);
}
