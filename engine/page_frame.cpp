#include "engine/page_frame.h"

#include <optional>
#include <string>
#include <string_view>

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
constexpr int HeaderRoom = FrameRight - FrameLeft;

// Centred over the frame. Integer division truncates toward zero, so a header
// one unit too wide still starts at the frame's left and a wider one moves left
// of it, even off the page.
int HeaderLeft(int headerWidth) {
    return (FrameRight - FrameLeft - headerWidth) / 2 + FrameLeft;
}

std::string HeaderText(const std::string& title) {
    return "[unit page " + std::to_string(PrintJob.PageNo) + " of " +
           std::to_string(PrintJob.TotalPages) + "] [" + title + " - " + PrintJob.FileDate +
           "] [running page #" + std::to_string(PrintJob.RunningPage) + "]";
}

// The header shows names of every script in capitals, not only a to z.
std::string UpperAnyScript(const std::string& text) {
    return ShortText(QString::fromStdString(text).toUpper().toStdString());
}

std::string HeaderLineWith(const std::string& title) {
    return UpperAnyScript(ShortText(HeaderText(title)));
}

// `keep` characters of the text, half from its start and half from its end,
// with an ellipsis where the rest was.
std::string MiddleShortened(std::string_view text, std::size_t keep) {
    return std::string(FirstCharacters(text, (keep + 1) / 2)) + "\u2026" +
           std::string(LastCharacters(text, keep / 2));
}

// The header line with as much of `part` as lets it fit the frame's width;
// `title(shortenedPart)` makes the title. Nothing when even an ellipsis alone is too wide.
template <typename Title>
std::optional<std::string> LongestFitting(PrinterSurface& surface, std::string_view part,
                                          const Title& title) {
    const auto line = [&](std::size_t keep) {
        return HeaderLineWith(title(MiddleShortened(part, keep)));
    };
    if (surface.TextWidth(line(0)) > HeaderRoom)
        return std::nullopt;
    // Fewer characters are never wider: the longest that fits is found by halving.
    std::size_t good = 0;
    std::size_t bad = CharacterCount(part);
    while (bad - good > 1) {
        const std::size_t mid = (good + bad) / 2;
        if (surface.TextWidth(line(mid)) <= HeaderRoom)
            good = mid;
        else
            bad = mid;
    }
    return line(good);
}

// A header wider than the frame keeps the file's name whole and shortens the
// folders in their middle; only a name too long on its own is shortened too.
std::string FittingHeaderLine(PrinterSurface& surface) {
    const std::string& title = PrintJob.HeaderTitle;
    std::string whole = HeaderLineWith(title);
    if (surface.TextWidth(whole) <= HeaderRoom)
        return whole;
    const auto cut = title.find_last_of("/\\");
    const std::string folder = cut == std::string::npos ? std::string() : title.substr(0, cut);
    const std::string name = title.substr(folder.size());
    if (!folder.empty())
        if (auto line =
                LongestFitting(surface, folder, [&name](const std::string& f) { return f + name; }))
            return *line;
    const std::string dropped = folder.empty() ? std::string() : "\u2026";
    if (auto line =
            LongestFitting(surface, name, [&dropped](const std::string& n) { return dropped + n; }))
        return *line;
    return whole;
}

}  // namespace

std::string TitleOfName(const std::string& name) {
    const std::size_t length = CharacterCount(name);
    if (length <= MaxTextLength)
        return name;
    const auto cut = name.find_last_of("/\\");
    const std::size_t kept = cut == std::string::npos ? 0 : CharacterCount(name.substr(cut));
    // The ellipsis takes one character.
    if (cut == std::string::npos || kept + 1 >= MaxTextLength)
        return ShortText(name);
    return MiddleShortened(std::string_view(name).substr(0, cut), MaxTextLength - kept - 1) +
           name.substr(cut);
}

void PrintPageHeader(PrintHost& form) {
    // Every page starts here, so a stop asked for takes effect within a page.
    if (form.StopRequested)
        throw PrintStopped();
    PrinterSurface& surface = *form.Printer;
    const std::string now = DateTimeText(QDateTime::currentDateTime());

    surface.SetFontName("Times New Roman");
    surface.SetFontStyle(StyleItalic);
    surface.SetFontSize(8);
    PrintJob.HeaderLine = FittingHeaderLine(surface);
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
