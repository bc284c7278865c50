#include "engine/page_frame.h"

#include <string>

#include <QDateTime>

#include "engine/page_layout.h"
#include "engine/print_host.h"
#include "engine/print_job.h"
#include "platform/base/application.h"
#include "platform/base/file_names.h"
#include "platform/base/short_text.h"

namespace {

constexpr int HeaderTop = 25;
constexpr int FooterTop = 3080;
constexpr int FooterRight = 2380;
// The first body line starts one line step below the height of a digit.
constexpr int BodyTopGap = 52;

// Centred over the frame. Integer division truncates toward zero, so a header
// one unit too wide still starts at the frame's left and a wider one moves left
// of it, even off the page.
int HeaderLeft(int headerWidth) {
    return (FrameRight - FrameLeft - headerWidth) / 2 + FrameLeft;
}

std::string HeaderText() {
    return "[unit page " + std::to_string(PrintJob.PageNo) + " of " +
           std::to_string(PrintJob.TotalPages) + "] [" + PrintJob.HeaderTitle + " - " +
           PrintJob.FileDate + "] [running page #" + std::to_string(PrintJob.RunningPage) + "]";
}

// The header shows names of every script in capitals, not only a to z.
std::string UpperAnyScript(const std::string& text) {
    return ShortText(QString::fromStdString(text).toUpper().toStdString());
}

}  // namespace

void PrintPageHeader(PrintHost& form) {
    // Every page starts here, so a stop asked for takes effect within a page.
    if (form.StopRequested)
        throw PrintStopped();
    PrinterSurface& surface = *form.Printer;
    const std::string now = DateTimeText(QDateTime::currentDateTime());

    surface.SetFontName("Times New Roman");
    surface.SetFontStyle(StyleItalic);
    surface.SetFontSize(8);
    PrintJob.HeaderLine = UpperAnyScript(ShortText(HeaderText()));
    surface.TextOut(HeaderLeft(surface.TextWidth(PrintJob.HeaderLine)), HeaderTop,
                    PrintJob.HeaderLine);
    PrintJob.FooterLine = ShortText("[QOR 16bit Version 2.0] [" + now + "]");
    surface.TextOut(FooterRight - surface.TextWidth(PrintJob.FooterLine), FooterTop,
                    PrintJob.FooterLine);

    surface.SetFontStyle(0);
    surface.SetFontSize(10);
    if (form.CanvasMode()) {
        surface.Rectangle(FrameLeft, FrameTop, FrameRight, FrameBottom);
    } else {
        PrintJob.Prn.WriteLn();
        PrintJob.Prn.WriteLn();
    }
    form.ShowPageNo(PrintJob.PageNo);
    PrintJob.CurY = static_cast<int16_t>(surface.TextHeight("0") + BodyTopGap);
    PrintJob.PageLines = LinesPerPage;
    ++PrintJob.RunningPage;
    Application.ProcessMessages();
}

void StartNewPage(PrintHost& form) {
    if (form.CanvasMode())
        form.Printer->NewPage();
    else
        PrintJob.Prn.Write('\f');
}
