/*
 * Builds the test harness around the main window: a watched recording surface is installed as the
 * form's printer, and the window's checkboxes and surface font are set to a known start.
 * PrintJobScope is a private base, so its constructor resets the print job and routes the error
 * box to test failures before the form member is built. The fixture's destructor resets the job
 * again while the form and its surface still exist.
 */
#include "tests/support/print_fixture.h"

#include <gtest/gtest.h>
#include <QCheckBox>

#include "engine/print_job.h"
#include "platform/base/application.h"

namespace {

// The reference is taken before the unique_ptr is moved into the form, so it stays valid for as
// long as the form holds the surface.
WatchedSurface& InstallSurface(TForm1& form) {
    auto surface = std::make_unique<WatchedSurface>();
    WatchedSurface& installed = *surface;
    form.Printer = std::move(surface);
    return installed;
}

}  // namespace

// ops.back() is the record the base TextOut just appended, so the hook sees that text with its
// font and clip.
void WatchedSurface::TextOut(int x, int y, const std::string& text) {
    RecordingSurface::TextOut(x, y, text);
    if (OnText)
        OnText(ops.back());
}

// The previous error box is kept here and put back by the destructor.
PrintJobScope::PrintJobScope() : savedErrorBox_(Application.ErrorBox) {
    PrintJob.Reset();
    // An error box would block a test; report the message as a failure instead.
    Application.ErrorBox = [](const std::string& message) { ADD_FAILURE() << message; };
}

PrintJobScope::~PrintJobScope() {
    Application.ErrorBox = savedErrorBox_;
}

PrintFixture::PrintFixture() : surface(InstallSurface(form)) {
    SetCanvasMode(true);
    SetNumbered(false);
    UseBodyFont();
}

PrintFixture::~PrintFixture() {
    // The channel must not outlive the surface it is bound to.
    PrintJob.Reset();
}

void PrintFixture::SetLines(const std::vector<std::string>& lines) {
    form.memo1.Clear();
    for (const std::string& line : lines)
        form.memo1.Append(line);
}

void PrintFixture::SetCanvasMode(bool canvas) {
    form.CheckBox2->setChecked(canvas);
}

void PrintFixture::SetNumbered(bool numbered) {
    form.CheckBox3->setChecked(numbered);
}

void PrintFixture::UseBodyFont() {
    surface.SetFontName("Times New Roman");
    surface.SetFontSize(10);
    surface.SetFontStyle(0);
}

// Underline wins over bold and bold over italic, so a bold underlined font gives 'U'.
char StyleLetter(const SurfaceFont& font) {
    if (font.style & StyleUnderline)
        return 'U';
    if (font.style & StyleBold)
        return 'B';
    if (font.style & StyleItalic)
        return 'I';
    return '.';
}
