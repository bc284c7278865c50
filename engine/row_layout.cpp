#include "engine/row_layout.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/buffer_printer.h"
#include "engine/measuring_surface.h"
#include "engine/page_frame.h"
#include "engine/page_layout.h"
#include "engine/print_host.h"
#include "engine/print_job.h"
#include "platform/base/short_text.h"

const char* const ContinuationMark = "\u00BB";

namespace {

// Text mode: a row ends a unit short of the printable edge, since a glyph's
// advance may pass its whole-unit width by a fraction.
constexpr int EdgeSlack = 1;

struct RowState {
    // Laying lines out for the page count: no page is ejected.
    bool measuring = false;
    int64_t continuations = 0;
    // Text mode: where the body starts on the current row.
    int rowStartX = 0;
    // Canvas mode: the top of the line's first row on this page, and the
    // heading box still to be drawn round its rows.
    int firstRowY = 0;
    bool boxPending = false;
    int boxWidth = 0;
    // A line with two headings is boxed twice, as each heading boxes its line.
    int boxes = 0;
    // The word that starts at the character about to be drawn, if one does.
    std::string_view wordAhead;
};

RowState Rows;

void DrawHeadingBox(PrintHost& form, int lastRowY) {
    for (int box = 0; box < Rows.boxes; ++box)
        form.Printer->Rectangle(BoxLeft, Rows.firstRowY - BoxAbove,
                                std::min(BoxLeft + Rows.boxWidth, BoxRightLimit),
                                lastRowY + BoxBelow);
}

void RestoreFont(PrinterSurface& surface, const SurfaceFont& font) {
    if (surface.Font().name != font.name)
        surface.SetFontName(font.name);
    surface.SetFontSize(font.size);
    surface.SetFontStyle(font.style);
}

// Text mode: how far the channel moves for a tab written at x.
int TabAdvance(PrinterSurface& surface, int x) {
    const int stop = 8 * surface.AverageCharWidth();
    if (stop <= 0)
        return 0;
    const int left = surface.PrintableLeft();
    return left + ((x - left) / stop + 1) * stop - x;
}

// The bytes of the longest run of whole characters at the text's start that
// is at most `room` wide; one character at least when the row is empty.
// Widths only grow with the length: a run found by doubling, then halving,
// so that a line of any length costs about twice its own measuring.
// More characters than any row of printable glyphs holds: a row of this many
// that still fits is made of characters without width, and ends here.
constexpr std::size_t MaxRowCharacters = 512;

std::size_t FittingBytes(PrinterSurface& surface, std::string_view text, int room, bool rowEmpty) {
    const auto width = [&](std::size_t bytes) {
        return surface.TextWidth(std::string(text.substr(0, bytes)));
    };
    std::vector<std::size_t> ends;  // the byte after each character, as far as needed
    const auto characterEnd = [&](std::size_t count) {
        while (ends.size() < count && (ends.empty() ? 0 : ends.back()) < text.size()) {
            const std::size_t at = ends.empty() ? 0 : ends.back();
            ends.push_back(at + CharacterBytes(text, at));
        }
        return ends[std::min(count, ends.size()) - 1];
    };
    if (text.empty())
        return 0;
    std::size_t good = 0;  // characters that fit
    std::size_t bad = 0;   // characters that do not
    for (std::size_t probe = 64;; probe *= 2) {
        const std::size_t end = characterEnd(probe);
        const std::size_t count = std::min(probe, ends.size());
        if (width(end) > room) {
            bad = count;
            break;
        }
        good = count;
        if (end == text.size() || count >= MaxRowCharacters)
            return end;
    }
    while (bad - good > 1) {
        const std::size_t mid = (good + bad) / 2;
        if (width(characterEnd(mid)) <= room)
            good = mid;
        else
            bad = mid;
    }
    if (good == 0)
        return rowEmpty ? characterEnd(1) : 0;
    return characterEnd(good);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A row that would end inside a word ends at the blank before it instead,
// when there is one: the word goes on whole in the next row.
std::size_t BreakAtBlank(std::string_view text, std::size_t fit) {
    if (fit == 0 || fit >= text.size() || IsBlank(text[fit]) || IsBlank(text[fit - 1]))
        return fit;
    const std::size_t blank = text.find_last_of(" \t", fit - 1);
    return blank == std::string_view::npos ? fit : blank + 1;
}

// Whether the word ahead, `room` short of fitting where the row has got to,
// would fit a row of `rowRoom` on its own: then it starts the next row.
// Words far from the row's end are not measured.
bool WordGoesOnNextRow(PrinterSurface& surface, int room, int rowRoom) {
    constexpr int WidestCharacter = 64;
    const std::string_view word = Rows.wordAhead;
    if (word.empty() || static_cast<long long>(word.size()) * WidestCharacter <= room)
        return false;
    const int width = surface.TextWidth(std::string(word));
    return width > room && width <= rowRoom;
}

// Text mode: plain text without tabs from where the channel has got to.
void WritePlainRows(PrintHost& form, std::string_view rest, int unnumberedField) {
    PrinterSurface& surface = *form.Printer;
    while (!rest.empty()) {
        const int x = PrintJob.Prn.X();
        const std::size_t fit = BreakAtBlank(
            rest,
            FittingBytes(surface, rest, surface.PageWidth() - EdgeSlack - x, x <= Rows.rowStartX));
        if (fit > 0)
            PrintJob.Prn.Write(std::string(rest.substr(0, fit)));
        rest.remove_prefix(fit);
        if (!rest.empty())
            StartContinuationRow(form, unnumberedField);
    }
}

// What the page count changes, kept while it lays the lines out.
struct SavedJob {
    bool inString, inLineComment, isKeyword, wordStart, procHeading, inImplementation;
    std::string token;
    int16_t textStyle, curX, curY, lineOnPage, pageLines;
    int32_t charIndex, lineIndex;
};

SavedJob SaveJob() {
    const PrintJobRecord& j = PrintJob;
    return {j.InString,         j.InLineComment, j.IsKeyword, j.WordStart, j.ProcHeading,
            j.InImplementation, j.Token,         j.TextStyle, j.CurX,      j.CurY,
            j.LineOnPage,       j.PageLines,     j.CharIndex, j.LineIndex};
}

void RestoreJob(const SavedJob& s) {
    PrintJobRecord& j = PrintJob;
    j.InString = s.inString;
    j.InLineComment = s.inLineComment;
    j.IsKeyword = s.isKeyword;
    j.WordStart = s.wordStart;
    j.ProcHeading = s.procHeading;
    j.InImplementation = s.inImplementation;
    j.Token = s.token;
    j.TextStyle = s.textStyle;
    j.CurX = s.curX;
    j.CurY = s.curY;
    j.LineOnPage = s.lineOnPage;
    j.PageLines = s.pageLines;
    j.CharIndex = s.charIndex;
    j.LineIndex = s.lineIndex;
}

// Puts the printer, the channel, the job and the procedure list back however
// the layout ends.
class MeasuringScope {
  public:
    explicit MeasuringScope(PrintHost& form)
        : form_(form),
          job_(SaveJob()),
          procedures_(form.ListBox3),
          rows_(Rows),
          printer_(std::move(form.Printer)),
          printerFont_(printer_->Font()),
          channel_(std::move(PrintJob.Prn)) {
        form.Printer = std::make_unique<MeasuringSurface>(*printer_);
        PrintJob.Prn = TextChannel();
    }
    ~MeasuringScope() {
        PrintJob.Prn = std::move(channel_);
        form_.Printer = std::move(printer_);
        RestoreFont(*form_.Printer, printerFont_);
        Rows = rows_;
        form_.ListBox3 = std::move(procedures_);
        RestoreJob(job_);
    }
    MeasuringScope(const MeasuringScope&) = delete;
    MeasuringScope& operator=(const MeasuringScope&) = delete;

  private:
    PrintHost& form_;
    SavedJob job_;
    WorkList procedures_;
    RowState rows_;
    std::unique_ptr<PrinterSurface> printer_;
    SurfaceFont printerFont_;
    TextChannel channel_;
};

}  // namespace

void BeginLineRows(PrintHost& form) {
    Rows.firstRowY = PrintJob.CurY;
    Rows.boxPending = false;
    Rows.boxWidth = 0;
    Rows.boxes = 0;
    if (!form.CanvasMode())
        Rows.rowStartX = PrintJob.Prn.X();
}

void EndLineRows(PrintHost& form) {
    if (Rows.boxPending)
        DrawHeadingBox(form, PrintJob.CurY);
    Rows.boxPending = false;
    Rows.boxes = 0;
}

void NoteWordAhead(std::string_view word) {
    Rows.wordAhead = word;
}

void FrameHeadingRows(int width) {
    Rows.boxPending = true;
    Rows.boxWidth = std::max(Rows.boxWidth, width);
    ++Rows.boxes;
}

void ContinueRowIfFull(PrintHost& form, const std::string& c) {
    PrinterSurface& surface = *form.Printer;
    if (form.CanvasMode()) {
        if (PrintJob.CurX <= 0)
            return;
        const int room = BodyRight - TextLeft - PrintJob.CurX;
        if (WordGoesOnNextRow(surface, room, BodyRight - TextLeft) || surface.TextWidth(c) > room)
            StartContinuationRow(form, 0);
        return;
    }
    const int x = PrintJob.Prn.X();
    if (x <= Rows.rowStartX)
        return;
    const int room = surface.PageWidth() - EdgeSlack - x;
    const int width = c == "\t" ? TabAdvance(surface, x) : surface.TextWidth(c);
    if (WordGoesOnNextRow(surface, room, surface.PageWidth() - EdgeSlack - Rows.rowStartX) ||
        width > room)
        StartContinuationRow(form, 0);
}

void TakeNextRow(PrintHost& form) {
    ++Rows.continuations;
    PrintJob.CurY = static_cast<int16_t>(PrintJob.CurY + LineStep);
    PrintJob.LineOnPage = static_cast<int16_t>(PrintJob.LineOnPage + 1);
    if (Rows.measuring || PrintJob.LineOnPage <= PrintJob.PageLines)
        return;
    // The rows so far keep their box on this page; the rest get one on the next.
    if (form.CanvasMode() && Rows.boxPending)
        DrawHeadingBox(form, PrintJob.CurY - LineStep);
    PrintJob.LineOnPage = 1;
    StartNewPage(form);
    PrintJob.PageNo = static_cast<int16_t>(PrintJob.PageNo + 1);
    PrintPageHeader(form);
    Rows.firstRowY = PrintJob.CurY;
}

void StartContinuationRow(PrintHost& form, int unnumberedField) {
    PrinterSurface& surface = *form.Printer;
    const SurfaceFont font = surface.Font();
    const bool canvas = form.CanvasMode();
    if (!canvas)
        PrintJob.Prn.WriteLn();
    TakeNextRow(form);
    surface.SetFontStyle(0);
    if (canvas) {
        surface.TextOut(NumberRight - surface.TextWidth(ContinuationMark), PrintJob.CurY,
                        ContinuationMark);
        PrintJob.CurX = 0;
    } else if (form.Numbered()) {
        // As wide as the number and its ": ", so the row's text starts where the first row's did.
        surface.SetFontName("Courier");
        PrintJob.Prn.WriteRightAligned(ContinuationMark, NumberField);
        PrintJob.Prn.Write("  ");
    } else {
        PrintJob.Prn.WriteRightAligned(ContinuationMark, std::max(unnumberedField, 1));
        PrintJob.Prn.Write(" ");
    }
    RestoreFont(surface, font);
    if (!canvas)
        Rows.rowStartX = PrintJob.Prn.X();
}

void PrintPlainRows(PrintHost& form, const std::string& text, int unnumberedField) {
    PrinterSurface& surface = *form.Printer;
    std::string_view rest = text;
    if (form.CanvasMode()) {
        for (;;) {
            const std::size_t fit =
                BreakAtBlank(rest, FittingBytes(surface, rest, BodyRight - TextLeft, true));
            surface.TextOut(TextLeft, PrintJob.CurY, std::string(rest.substr(0, fit)));
            rest.remove_prefix(fit);
            if (rest.empty())
                return;
            StartContinuationRow(form, unnumberedField);
        }
    }
    Rows.rowStartX = PrintJob.Prn.X();
    // The channel moves to a tab's stop itself; the text between is measured.
    for (;;) {
        const std::size_t tab = rest.find('\t');
        WritePlainRows(form, rest.substr(0, tab), unnumberedField);
        if (tab == std::string_view::npos)
            return;
        const int x = PrintJob.Prn.X();
        if (x > Rows.rowStartX && x + TabAdvance(surface, x) > surface.PageWidth() - EdgeSlack)
            StartContinuationRow(form, unnumberedField);
        PrintJob.Prn.Write('\t');
        rest.remove_prefix(tab + 1);
    }
}

int64_t CountPrintedRows(PrintHost& form, const LinePrinter& printLine) {
    const MeasuringScope scope(form);
    PrinterSurface& surface = *form.Printer;
    // As the page header leaves the font for the first line.
    surface.SetFontName("Times New Roman");
    surface.SetFontStyle(0);
    surface.SetFontSize(10);
    PrintJob.Prn.Assign(&surface);
    PrintJob.Prn.Rewrite(std::string());
    Rows = RowState();
    Rows.measuring = true;
    PrintJob.ProcHeading = false;
    PrintJob.InImplementation = false;
    PrintJob.LineOnPage = 1;
    PrintJob.PageLines = LinesPerPage;
    // Lines the buffer does not hold (a count set by hand) take a row each.
    const int32_t lines = std::min(PrintJob.LineCount, form.memo1.Count());
    for (PrintJob.LineIndex = 0; PrintJob.LineIndex < lines; ++PrintJob.LineIndex) {
        PrintJob.CurY = 0;
        PrintJob.LineOnPage = 1;
        printLine(form);
    }
    return std::max<int64_t>(PrintJob.LineCount, 0) + Rows.continuations;
}
