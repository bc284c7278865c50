// A CUPS queue: each print document is one job named after its title. The
// queue is checked before every job and the scheduler's answer after it,
// since Qt itself reports neither.
#include <exception>

#include "platform/cups_queue.h"
#include "platform/errors.h"
#include "platform/print_error_codes.h"
#include "platform/qt_surface.h"

namespace {

class CupsQueueSurface : public QtPrinterSurface {
  public:
    CupsQueueSurface(const std::string& queue, PaperSize paper)
        : QtPrinterSurface(paper), queue_(queue) {}

    ~CupsQueueSurface() override {
        try {
            Finish();
        } catch (const std::exception&) {
            // Nobody is left to report to; what was drawn went out if it could.
        }
    }

    void BeginDoc(const std::string& title) override {
        if (printing_)
            throw PlatformError("Printing in progress");
        const std::string name = ReadyCupsQueue(queue_);
        const QString qname = QString::fromStdString(name);
        printer_.setPrinterName(qname);
        // Qt quietly picks another printer for a name it does not know.
        if (printer_.outputFormat() != QPrinter::NativeFormat || printer_.printerName() != qname)
            RaiseIOError(FileNotFound);
        SetUpDevice();
        printer_.setDocName(QString::fromStdString(title));
        StartPainting();
        printing_ = true;
    }

    void EndDoc() override {
        RequirePrinting();
        SendJob();
    }

    void Finish() override {
        if (printing_)
            SendJob();
    }

  private:
    void SendJob() {
        printing_ = false;
        if (!StopPainting())
            RaiseIOError(DeviceWriteFault);
        CheckCupsJobAccepted();
    }

    std::string queue_;
};

}  // namespace

std::unique_ptr<QtPrinterSurface> MakeCupsQueueSurface(const std::string& queue, PaperSize paper) {
    return std::make_unique<CupsQueueSurface>(queue, paper);
}
