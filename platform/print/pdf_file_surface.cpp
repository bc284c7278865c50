// One PDF file for a whole print command. The PDF stays open from the first
// document to Finish, so every document of the command lands in the same
// file, each starting on a page of its own. The file takes the place of
// an earlier one at its name only once the whole command succeeded: a
// command that failed, or a surface never finished, leaves the earlier file.
#include "platform/print/one_pdf_surface.h"
#include "platform/print/pdf_file_output.h"
#include "platform/print/pdf_surface.h"

namespace {

class PdfFileSurface : public OnePdfSurface<PdfFileOutput> {
  public:
    PdfFileSurface(const std::string& path, const QPageSize& paper, PdfTargetRule rule)
        : OnePdfSurface(PdfPage(paper), path, rule) {}

    // Not finished: the command did not succeed, and what it printed is
    // dropped with the temporary file.
    ~PdfFileSurface() override { Abandon(); }

    void Abandon() override {
        printing_ = false;
        finished_ = true;
        DropPainting();
        output_.Discard();
    }
};

}  // namespace

std::unique_ptr<PdfPrinterSurface> MakePdfFileSurface(const std::string& path,
                                                      const std::optional<QPageSize>& paper,
                                                      PdfTargetRule rule) {
    return std::make_unique<PdfFileSurface>(path, paper.value_or(SystemPaper()), rule);
}
