/*
 * Forwards drawing and measuring to the destination, and writes one progress line per document to
 * the report stream. StartPage advances the shared selection and opens or continues the
 * destination's document. Drawing then lets drawing calls through only for written pages.
 * Measurements always go through, so dropped pages are laid out alike.
 */
#include "cli/progress_surface.h"

#include "cli/shell_text.h"
#include "platform/base/errors.h"
#include "platform/base/print_error_codes.h"

void ProgressSurface::TextOut(int x, int y, const std::string& text) {
    if (Drawing())
        Destination().TextOut(x, y, text);
}

int ProgressSurface::TextWidth(const std::string& text) {
    return Destination().TextWidth(text);
}

int ProgressSurface::TextHeight(const std::string& text) {
    return Destination().TextHeight(text);
}

int ProgressSurface::AverageCharWidth() {
    return Destination().AverageCharWidth();
}

void ProgressSurface::Rectangle(int x1, int y1, int x2, int y2) {
    if (Drawing())
        Destination().Rectangle(x1, y1, x2, y2);
}

void ProgressSurface::DashedRectangle(int x1, int y1, int x2, int y2) {
    if (Drawing())
        Destination().DashedRectangle(x1, y1, x2, y2);
}

void ProgressSurface::SetClipRect(int x1, int y1, int x2, int y2) {
    if (Drawing())
        destination_.SetClipRect(x1, y1, x2, y2);
}

void ProgressSurface::StartPage() {
    if (selection_) {
        // The shared count runs on across documents; with range 2-3, the first page is running
        // page 1, which is out of range, so it starts nothing.
        inRange_ = selection_->range.Contains(++selection_->page);
        if (!inRange_)
            return;
        ++selection_->written;
    }
    // A destination document opens at its first written page, so a document with no page in range
    // never reaches it.
    if (destinationPrinting_) {
        Destination().NewPage();
    } else {
        Destination().BeginDoc(title_);
        destinationPrinting_ = true;
    }
}

void ProgressSurface::BeginDoc(const std::string& title) {
    if (printing_)
        throw PlatformError("Printing in progress");
    title_ = title;
    // printing_ is set only after StartPage, so a destination that fails to begin leaves BeginDoc
    // callable again.
    StartPage();
    printing_ = true;
    pages_ = 1;
    report_ << "  " << ForShell(title) << ": page 1" << std::flush;
}

void ProgressSurface::NewPage() {
    if (!printing_)
        RaiseIOError(FileNotOpen);
    StartPage();
    // pages_ counts every laid-out page of this document, dropped or not.
    report_ << " " << ++pages_ << std::flush;
}

void ProgressSurface::EndDoc() {
    if (!printing_)
        RaiseIOError(FileNotOpen);
    printing_ = false;
    if (destinationPrinting_) {
        destinationPrinting_ = false;
        Destination().EndDoc();
    }
    report_ << "  (" << pages_ << (pages_ == 1 ? " page)" : " pages)") << std::endl;
}
