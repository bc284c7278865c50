#pragma once
// A surface that writes one PDF for a whole print command into an output
// that is started once, checked after every document and committed at
// Finish: every document of the command starts on a page of its own in it.
#include <string>
#include <utility>

#include "platform/base/errors.h"
#include "platform/base/print_error_codes.h"
#include "platform/print/pdf_surface.h"

template <typename Output>
class OnePdfSurface : public PdfPrinterSurface {
  public:
    template <typename... OutputArgs>
    explicit OnePdfSurface(const PageGeometry& page, OutputArgs&&... outputArgs)
        : PdfPrinterSurface(page), output_(std::forward<OutputArgs>(outputArgs)...) {}

    void BeginDoc(const std::string& title) override {
        if (printing_)
            throw PlatformError("Printing in progress");
        // A finished file is complete; starting it again would overwrite it.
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

  protected:
    Output output_;
    bool finished_ = false;
};
