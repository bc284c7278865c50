// A CUPS queue: each print document is one job named after its title, its
// PDF streamed to the scheduler while it is drawn. The queue is checked
// before every job and every answer of the scheduler after it.
#include <cmath>
#include <exception>
#include <memory>

#include "platform/base/errors.h"
#include "platform/fonts/printer_fonts.h"
#include "platform/print/cups_queue.h"
#include "platform/print/cups_queue_job.h"
#include "platform/print/pdf_surface.h"

namespace {

int HundredthsOfMm(qreal millimetres) {
    return static_cast<int>(std::lround(millimetres * 100));
}

int DeviceUnits(int hundredthsOfMm) {
    return static_cast<int>(std::lround(hundredthsOfMm * DeviceUnitsPerInch / 2540.0));
}

// The page on the queue's paper, from the top left of its printable area.
PageGeometry QueuePage(const ReadyQueue& queue, const std::optional<QPageSize>& chosen) {
    if (!queue.media)
        return WholeSheet(chosen.value_or(SystemPaper()));
    const QueueMedia& media = *queue.media;
    const QPageSize paper =
        chosen ? *chosen
               : QPageSize(QSizeF(media.width / 100.0, media.length / 100.0), QPageSize::Millimeter,
                           QString(), QPageSize::FuzzyMatch);
    return PrintableArea(paper, QMargins(DeviceUnits(media.left), DeviceUnits(media.top),
                                         DeviceUnits(media.right), DeviceUnits(media.bottom)));
}

class CupsQueueSurface : public PdfPrinterSurface {
  public:
    CupsQueueSurface(const std::string& queue, const std::optional<QPageSize>& paper,
                     const JobOptions& jobOptions)
        : PdfPrinterSurface(WholeSheet(paper.value_or(SystemPaper()))),
          queue_(queue),
          paper_(paper),
          jobOptions_(jobOptions) {}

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
        std::optional<std::pair<int, int>> size;
        if (paper_) {
            const QSizeF mm = paper_->size(QPageSize::Millimeter);
            size = {HundredthsOfMm(mm.width()), HundredthsOfMm(mm.height())};
        }
        const ReadyQueue queue = ReadyCupsQueue(queue_, size);
        SetPage(QueuePage(queue, paper_));
        job_ = std::make_unique<CupsQueueJob>(queue.name);
        // The scheduler takes names in UTF-8.
        job_->Start(title, queue.media ? queue.media->name : std::string(), jobOptions_);
        StartPainting(*job_, title);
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

    // The job goes with what was sent of it: the scheduler cancels it.
    void Abandon() override {
        printing_ = false;
        DropPainting();
        job_.reset();
    }

  private:
    void SendJob() {
        printing_ = false;
        StopPainting();
        const std::unique_ptr<CupsQueueJob> job = std::move(job_);
        job->Finish();
    }

    std::string queue_;
    std::optional<QPageSize> paper_;
    JobOptions jobOptions_;
    std::unique_ptr<CupsQueueJob> job_;
};

}  // namespace

std::unique_ptr<PdfPrinterSurface> MakeCupsQueueSurface(const std::string& queue,
                                                        const std::optional<QPageSize>& paper,
                                                        const JobOptions& jobOptions) {
    return std::make_unique<CupsQueueSurface>(queue, paper, jobOptions);
}
