#include "engine/line_renderer.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/navigation_marks.h"
#include "engine/page_layout.h"
#include "engine/print_host.h"
#include "engine/print_job.h"
#include "engine/row_layout.h"
#include "platform/base/short_text.h"

const std::array<const char*, 64> Keywords = {
    "AND",         "AS",         "ASM",     "ARRAY",
    "BEGIN",       "CASE",       "CLASS",   "CONST",
    "CONSTRUCTOR", "DESTRUCTOR", "DIV",     "DO",
    "DOWNTO",      "ELSE",       "END",     "EXCEPT",
    "EXPORTS",     "FILE",       "FINALLY", "FOR",
    "FUNCTION",    "GOTO",       "IF",      "IMPLEMENTATION",
    "IN",          "INHERITED",  "INLINE",  "INITIALIZATION",
    "INTERFACE",   "IS",         "LABEL",   "LIBRARY",
    "MOD",         "NIL",        "NOT",     "OBJECT",
    "OF",          "OR",         "PACKED",  "PROCEDURE",
    "PROGRAM",     "PROPERTY",   "RAISE",   "RECORD",
    "REPEAT",      "SET",        "SHL",     "SHR",
    "STRING",      "THEN",       "TO",      "TRY",
    "TYPE",        "UNIT",       "UNTIL",   "USES",
    "VAR",         "WHILE",      "WITH",    "XOR",
    "PRIVATE",     "PUBLIC",     "ON",      "PUBLISHED",
};

namespace {

constexpr char Quote = '\'';

// Looked up for every word of every line: hashed, not compared in turn.
bool IsKeyword(std::string_view word) {
    static const std::unordered_set<std::string_view> keywords(Keywords.begin(), Keywords.end());
    return keywords.contains(word);
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsWordChar(char c) {
    return IsLetter(c) || (c >= '0' && c <= '9');
}

const std::string& CurrentLine(const PrintHost& form) {
    return form.memo1.Line(PrintJob.LineIndex);
}

// A line's characters by one-based position: the text is UTF-8, so one
// character may take several bytes.
class LineCharacters {
  public:
    explicit LineCharacters(const std::string& line) : line_(line) {
        for (std::size_t at = 0; at < line.size(); at += CharacterBytes(line, at))
            starts_.push_back(at);
        starts_.push_back(line.size());
    }
    int Count() const { return static_cast<int>(starts_.size()) - 1; }
    std::string_view At(int position) const {
        if (position < 1 || position > Count())
            return {};
        const auto start = starts_[static_cast<std::size_t>(position - 1)];
        return std::string_view(line_).substr(start,
                                              starts_[static_cast<std::size_t>(position)] - start);
    }
    // The character's first byte, or 0 outside the line: enough for the
    // renderer's tests, which look only at characters below 128.
    char Lead(int position) const {
        const std::string_view c = At(position);
        return c.empty() ? '\0' : c.front();
    }
    std::size_t Offset(int position) const {
        return starts_[static_cast<std::size_t>(position - 1)];
    }
    const std::string& Text() const { return line_; }

  private:
    const std::string& line_;
    std::vector<std::size_t> starts_;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The run of characters up to a blank that starts at `position`, if one starts there.
std::string_view WordAt(const LineCharacters& chars, int position) {
    if (IsBlank(chars.Lead(position)) || (position > 1 && !IsBlank(chars.Lead(position - 1))))
        return {};
    const std::string_view rest = std::string_view(chars.Text()).substr(chars.Offset(position));
    return rest.substr(0, rest.find_first_of(" \t"));
}

void SetTextStyle(int16_t value) {
    PrintJob.TextStyle = value;
}

void ScanCharacter(PrintHost& form, const LineCharacters& chars) {
    const int at = PrintJob.CharIndex;
    const char c = chars.Lead(at);
    // A Pascal string never spans lines, nor does a // comment.
    if (at == 1) {
        PrintJob.InString = false;
        PrintJob.InLineComment = false;
    }
    const bool inComment = PrintJob.InLineComment || PrintJob.TextStyle == CommentStyle;

    // Inside a string an opener is text; inside a // comment it is part of the comment.
    const bool opener = c == '{' || (c == '(' && chars.Lead(at + 1) == '*');
    if (opener && !PrintJob.InString && !PrintJob.InLineComment) {
        SetTextStyle(CommentStyle);
        PrintJob.WordStart = false;
    }
    if (c == '/' && chars.Lead(at + 1) == '/' && !PrintJob.InString && !inComment) {
        PrintJob.InLineComment = true;
        SetTextStyle(CommentStyle);
        PrintJob.WordStart = false;
    }
    // A quote inside a comment belongs to the comment.
    if (c == Quote && !inComment) {
        PrintJob.InString = !PrintJob.InString;
        SetTextStyle(NormalStyle);
    }
    if (PrintJob.WordStart && !PrintJob.InString && IsWordChar(c)) {
        // Word characters are single bytes, so the run ends at the first other byte.
        const std::string& line = chars.Text();
        const std::size_t start = chars.Offset(at);
        const auto stop = std::find_if_not(line.begin() + static_cast<std::ptrdiff_t>(start),
                                           line.end(), IsWordChar);
        const auto length = static_cast<std::size_t>(stop - line.begin()) - start;
        PrintJob.Token = ShortText(std::string_view(line).substr(start, length));
        ClassifyWord(form);
        PrintJob.WordStart = false;
    }
    if (PrintJob.IsKeyword && !PrintJob.InString && PrintJob.TextStyle != CommentStyle)
        SetTextStyle(ReservedWordStyle);
    if (PrintJob.TextStyle != CommentStyle && !IsLetter(c)) {
        SetTextStyle(NormalStyle);
        PrintJob.WordStart = true;
    }
    // Closes whatever is open, or nothing: the opener is not remembered. A //
    // comment is closed by the end of its line only, as if by a closer there.
    const bool closer = c == '}' || (c == ')' && chars.Lead(at - 1) == '*');
    if (PrintJob.InLineComment ? at == chars.Count() : closer) {
        SetTextStyle(AfterCommentStyle);
        PrintJob.WordStart = true;
        PrintJob.InLineComment = false;
    }
}

}  // namespace

void PrintSourceLine(PrintHost& form) {
    PrintJob.CurX = 0;
    PrintJob.IsKeyword = false;
    // A copy: the line must not change under the renderer while it draws.
    const std::string line = CurrentLine(form);
    const LineCharacters chars(line);
    PrinterSurface& surface = *form.Printer;
    const int length = chars.Count();
    BeginLineRows(form);
    for (int at = 1; at <= length; ++at) {
        PrintJob.CharIndex = at;
        ScanCharacter(form, chars);
        NoteWordAhead(WordAt(chars, at));
        const std::string c(chars.At(at));
        PrintStyledChar(form, c);
        PrintJob.CurX = static_cast<int16_t>(PrintJob.CurX + surface.TextWidth(c));
    }
    NoteWordAhead({});
    EndLineRows(form);
    if (!form.CanvasMode())
        PrintJob.Prn.WriteLn();
}

void PrintStyledChar(PrintHost& form, const std::string& c) {
    PrinterSurface& surface = *form.Printer;

    switch (PrintJob.TextStyle) {
        case CommentStyle:
            surface.SetFontStyle(StyleItalic);
            break;
        case NormalStyle:
            surface.SetFontStyle(0);
            break;
        case ReservedWordStyle:
            surface.SetFontStyle(StyleBold);
            break;
        default:  // just after a comment or at a line's start: the style stays
            break;
    }
    if (form.CanvasMode()) {
        if (PrintJob.ProcHeading) {
            // The box goes round all the rows the line takes, once they are known.
            FrameHeadingRows(surface.TextWidth(CurrentLine(form)));
            PrintJob.ProcHeading = false;
        }
        ContinueRowIfFull(form, c);
        surface.TextOut(TextLeft + PrintJob.CurX, PrintJob.CurY, c);
    } else {
        // The heading stays marked, so the rest of the line is underlined too.
        if (PrintJob.ProcHeading)
            surface.SetFontStyle(surface.Font().style | StyleUnderline);
        ContinueRowIfFull(form, c);
        PrintJob.Prn.Write(c);
    }
    if (PrintJob.TextStyle == AfterCommentStyle)
        surface.SetFontStyle(0);
}

void ClassifyWord(PrintHost& form) {
    const std::string word = UpperAscii(PrintJob.Token);
    PrintJob.IsKeyword = IsKeyword(word);
    if (word == "IMPLEMENTATION")
        PrintJob.InImplementation = true;
    if (word == "PROCEDURE" && PrintJob.InImplementation) {
        PrintJob.ProcHeading = true;
        form.ListBox3.Add(
            ShortText(std::to_string(PrintJob.LineIndex + 1) + " - " + CurrentLine(form)));
        MarkProcedureHeading(form, form.ListBox3.Items().back());
    }
}

void PrintLineNumber(PrintHost& form) {
    PrinterSurface& surface = *form.Printer;
    const std::string number = std::to_string(PrintJob.LineIndex + 1);
    surface.SetFontStyle(0);
    if (form.CanvasMode()) {
        surface.TextOut(NumberRight - surface.TextWidth(number), PrintJob.CurY, number);
        return;
    }
    surface.SetFontName("Courier");
    PrintJob.Prn.WriteRightAligned(number, NumberField);
    PrintJob.Prn.Write(": ");
    surface.SetFontName("Times New Roman");
}
