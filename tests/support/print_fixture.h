#pragma once
// A main window with a recording surface as its printer and a fresh print
// job, for tests of the engine and the file printers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "tests/support/recording_surface.h"

// A recording surface that also calls a hook after every text it draws, so a
// test can look at the window at that moment.
class WatchedSurface : public RecordingSurface {
  public:
    using RecordingSurface::RecordingSurface;
    void TextOut(int x, int y, const std::string& text) override;
    std::function<void(const SurfaceOp&)> OnText;
};

// Runs before the window is built: a fresh job, and no modal error box.
class PrintJobScope {
  public:
    PrintJobScope();
    ~PrintJobScope();
    PrintJobScope(const PrintJobScope&) = delete;
    PrintJobScope& operator=(const PrintJobScope&) = delete;

  private:
    std::function<void(const std::string&)> savedErrorBox_;
};

class PrintFixture : private PrintJobScope {
  public:
    PrintFixture();
    ~PrintFixture();

    // Replaces the line buffer's content.
    void SetLines(const std::vector<std::string>& lines);
    void SetCanvasMode(bool canvas);
    void SetNumbered(bool numbered);
    // Sets the body font, as the page header leaves it.
    void UseBodyFont();

    TForm1 form;
    WatchedSurface& surface;
};

// 'B' bold, 'I' italic, '.' plain, 'U' underlined whatever else.
char StyleLetter(const SurfaceFont& font);
