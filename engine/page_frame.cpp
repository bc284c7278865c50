#include "engine/page_frame.h"

#include <string>

#include <QDateTime>
#include <QLabel>

#include "app/main_window.h"
#include "engine/print_job.h"
#include "engine/short_text.h"
#include "platform/application.h"
#include "platform/file_names.h"

namespace {

constexpr int HeaderTop = 25;
constexpr int FooterTop = 3080;
constexpr int FooterRight = 2380;
// The header is centred over the band from 300 to 2400.
constexpr int BandLeft = 300;
constexpr int BandWidth = 2100;
constexpr int LinesPerPage = 57;
// The first body line starts one line step below the height of a digit.
constexpr int BodyTopGap = 52;

// Integer division truncates toward zero, so a header one unit too wide still
// starts at 300 and a wider one moves left of the band, even off the page.
int HeaderLeft(int headerWidth) {
    return (BandWidth - headerWidth) / 2 + BandLeft;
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

void PrintPageHeader(TForm1& form) {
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
        surface.Rectangle(300, 75, 2400, 3075);
    } else {
        PrintJob.Prn.WriteLn();
        PrintJob.Prn.WriteLn();
    }
    form.Label7->setText(QString::number(PrintJob.PageNo));
    PrintJob.CurY = static_cast<int16_t>(surface.TextHeight("0") + BodyTopGap);
    PrintJob.PageLines = LinesPerPage;
    ++PrintJob.RunningPage;
    Application.ProcessMessages();
}

void StartNewPage(TForm1& form) {
    if (form.CanvasMode())
        form.Printer->NewPage();
    else
        PrintJob.Prn.Write('\f');
}
