// The PDF of a whole print command on an open descriptor: every document
// starts on a page of its own, the file ends at Finish.
#include <exception>

#include "platform/print/one_pdf_surface.h"
#include "platform/print/pdf_stream_output.h"
#include "platform/print/pdf_surface.h"

namespace {

class PdfStreamSurface : public OnePdfSurface<PdfStreamOutput> {
  public:
    PdfStreamSurface(int fd, const QPageSize& paper) : OnePdfSurface(PdfPage(paper), fd) {}

    ~PdfStreamSurface() override {
        try {
            Finish();
        } catch (const std::exception&) {
            // Nobody is left to report to.
        }
    }
};

}  // namespace

std::unique_ptr<PdfPrinterSurface> MakePdfStreamSurface(int fd,
                                                        const std::optional<QPageSize>& paper) {
    return std::make_unique<PdfStreamSurface>(fd, paper.value_or(SystemPaper()));
}
