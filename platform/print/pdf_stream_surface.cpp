// The PDF of a whole print command on an open descriptor: every document
// starts on a page of its own, the file ends at Finish.
#include <exception>

#include "platform/base/errors.h"
#include "platform/base/print_error_codes.h"
#include "platform/print/pdf_stream_output.h"
#include "platform/print/pdf_surface.h"

namespace {

class PdfStreamSurface : public PdfPrinterSurface {
  public:
    PdfStreamSurface(int fd, const QPageSize& paper)
        : PdfPrinterSurface(PdfPage(paper)), output_(fd) {}

    ~PdfStreamSurface() override {
        try {
            Finish();
        } catch (const std::exception&) {
            // Nobody is left to report to.
        }
    }

    void BeginDoc(const std::string& title) override {
        if (printing_)
            throw PlatformError("Printing in progress");
        if (finished_)
            RaiseIOError(FileNotOpen);
        if (Painting()) {
            NextPage();
        } else {
            output_.Start();
            StartPainting(output_, title);
        }
        printing_ = true;
    }

    void EndDoc() override {
        RequirePrinting();
        FlushText();
        printing_ = false;
        output_.Check();
    }

    void Finish() override {
        printing_ = false;
        if (finished_)
            return;
        finished_ = true;
        StopPainting();
        output_.Commit();
    }

  private:
    PdfStreamOutput output_;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<PdfPrinterSurface> MakePdfStreamSurface(int fd,
                                                        const std::optional<QPageSize>& paper) {
    return std::make_unique<PdfStreamSurface>(fd, paper.value_or(SystemPaper()));
}
