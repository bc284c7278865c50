#include "cli/progress_surface.h"

#include "cli/shell_text.h"

void ProgressSurface::TextOut(int x, int y, const std::string& text) {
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
    Destination().Rectangle(x1, y1, x2, y2);
}

void ProgressSurface::DashedRectangle(int x1, int y1, int x2, int y2) {
    Destination().DashedRectangle(x1, y1, x2, y2);
}

void ProgressSurface::SetClipRect(int x1, int y1, int x2, int y2) {
    destination_.SetClipRect(x1, y1, x2, y2);
}

void ProgressSurface::BeginDoc(const std::string& title) {
    Destination().BeginDoc(title);
    title_ = title;
    pages_ = 1;
    report_ << "  " << ForShell(title) << ": page 1" << std::flush;
}

void ProgressSurface::NewPage() {
    Destination().NewPage();
    report_ << " " << ++pages_ << std::flush;
}

void ProgressSurface::EndDoc() {
    Destination().EndDoc();
    report_ << "  (" << pages_ << (pages_ == 1 ? " page)" : " pages)") << std::endl;
}
