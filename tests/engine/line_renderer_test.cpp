/*
 * Checks how source lines are drawn: which font each character gets, where it lands, which
 * procedure headings are listed and boxed, and how line numbers print. Each check sets
 * `PrintJob.LineIndex` and calls `PrintSourceLine`, then reads back only the text operations that
 * call added to the fixture's recording surface. `ResetRendererForLine` runs before every line.
 * The scanner state that is not reset carries over from one line to the next, so multi-line cases
 * must be rendered in order on one fixture. `PrintJob` is global, so every case builds a fresh
 * `PrintFixture`.
 */
#include "engine/line_renderer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/buffer_printer.h"
#include "engine/file_loading.h"
#include "engine/print_job.h"
#include "tests/support/print_fixture.h"

namespace {

// The drawn characters of one rendered line, with their fonts.
std::vector<SurfaceOp> RenderLine(PrintFixture& f, int index) {
    // The renderer reads which line to draw from the global job, not from an argument.
    PrintJob.LineIndex = index;
    // The surface keeps every operation since the fixture was made, so only what lies past this
    // mark belongs to this line.
    const std::size_t mark = f.surface.ops.size();
    PrintSourceLine(f.form);
    // Only text operations are kept; procedure boxes are recorded as rectangles and would shift
    // the per-character indexes.
    std::vector<SurfaceOp> drawn;
    for (std::size_t i = mark; i < f.surface.ops.size(); ++i)
        if (f.surface.ops[i].kind == SurfaceOp::Text)
            drawn.push_back(f.surface.ops[i]);
    return drawn;
}

// One letter per drawn character, so the result is as long as the line has characters. For example
// "end;" gives "BBB.": three bold letters and a plain separator.
std::string Styles(const std::vector<SurfaceOp>& drawn) {
    std::string styles;
    for (const SurfaceOp& op : drawn)
        styles += StyleLetter(op.font);
    return styles;
}

// Renders the lines as a file printer does: fresh per-line set-up, state
// carried from line to line, starting as after a page header.
std::vector<std::string> RenderFile(PrintFixture& f, const std::vector<std::string>& lines) {
    // The lines are loaded once. The loop resets per-line state but nothing else, which is how an
    // open comment or a carried style reaches the next line.
    f.SetLines(lines);
    std::vector<std::string> styles;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        ResetRendererForLine(f.form);
        styles.push_back(Styles(RenderLine(f, i)));
    }
    return styles;
}

// A separate surface, so measuring adds nothing to the fixture's record; only the style is set and
// the other font fields keep their defaults.
int WidthIn(const std::string& text, int style) {
    RecordingSurface measure;
    measure.SetFontStyle(style);
    return measure.TextWidth(text);
}

// `lines` and `styles` are parallel: one expected style string per input line.
struct StyleCase {
    std::vector<std::string> lines;
    std::vector<std::string> styles;
};

TEST(LineRenderer, StylesEachCharacterByTheStateMachine) {
    const StyleCase cases[] = {
        // Reserved words, case-insensitive, ended by any non-letter.
        {{"end;"}, {"BBB."}},
        {{"Begin BEGIN begin"}, {"BBBBB.BBBBB.BBBBB"}},
        {{"BEGIN_"}, {"BBBBB."}},
        {{"x2end"}, {"..BBB"}},
        {{"2do"}, {".BB"}},
        {{"my_end"}, {"...BBB"}},
        {{"end1"}, {"...."}},
        {{"a if b"}, {"..BB.."}},
        // Both comment forms, and each closing the other.
        {{"{ end }x"}, {"IIIIIII."}},
        {{"(* end *)"}, {"IIIIIIIII"}},
        {{"(*)end"}, {"IIIBBB"}},
        {{"{ a *)end"}, {"IIIIIIBBB"}},
        {{"(* a }end"}, {"IIIIIIBBB"}},
        {{"{x"}, {"II"}},
        {{"(*x"}, {"III"}},
        {{"end("}, {"BBB."}},
        // A closer outside a comment keeps the style of the character before it.
        {{"end}m"}, {"BBBB."}},
        // An opener inside a string opens nothing; after the string it does.
        {{"'{'"}, {"..."}},
        {{"'a'{end}"}, {"...IIIII"}},
        {{"'a{b'"}, {"....."}},
        // A comment over lines: continuation words are scanned but never bold.
        {{"{ begin", "end x }", "end"}, {"IIIIIII", "IIIIIII", "BBB"}},
        // A line's first letter keeps the style the previous line ended in.
        {{"begin", "mx"}, {"BBBBB", "B."}},
        {{"", "end"}, {"", "BBB"}},
    };
    // A fresh fixture per case, so a comment left open by one case cannot colour the next.
    for (const StyleCase& c : cases) {
        // The first line names the failing case.
        SCOPED_TRACE(c.lines.front());
        PrintFixture f;
        EXPECT_EQ(RenderFile(f, c.lines), c.styles);
    }
}

// Strings and comments as the compiler reads them. Each case ends with a line
// that shows the state the ones before left: a reserved word prints bold only
// outside strings and comments.
TEST(LineRenderer, ReadsStringsAndCommentsAsPascalDoes) {
    const StyleCase cases[] = {
        // A quote inside a comment belongs to the comment.
        {{"{ don't } end", "begin 'x' end"}, {"IIIIIIIII.BBB", "BBBBB.....BBB"}},
        {{"(* user's *)", "if x then"}, {"IIIIIIIIIIII", "BB...BBBB"}},
        {{"{ it's", "still } end", "end"}, {"IIIIII", "IIIIIII.BBB", "BBB"}},
        {{"(* don't", "*) end"}, {"IIIIIIII", "II.BBB"}},
        // A // comment runs to the end of its line, whatever it holds.
        {{"x := 1; // it's", "end;"}, {"........IIIIIII", "BBB."}},
        {{"// begin } end", "begin"}, {"IIIIIIIIIIIIII", "BBBBB"}},
        {{"// a *) end", "end"}, {"IIIIIIIIIII", "BBB"}},
        {{"// (* note", "end"}, {"IIIIIIIIII", "BBB"}},
        {{"//", "end"}, {"II", "BBB"}},
        // Inside another comment or a string, // is text.
        {{"{ // } end", "end"}, {"IIIIII.BBB", "BBB"}},
        {{"{ a", "// } end"}, {"III", "IIII.BBB"}},
        {{"s := '//'; end"}, {"...........BBB"}},
        // Braces and parentheses with a star inside strings are text.
        {{"a := '{' + 'x(*';", "end;"}, {".................", "BBB."}},
        {{"'(*' + '{ end }'", "end"}, {"................", "BBB"}},
        // A string followed by a comment: the comment is one.
        {{"s := 'a'{ end } + 'b';", "end"}, {"........IIIIIII.......", "BBB"}},
        {{"''{ end }", "end"}, {"..IIIIIII", "BBB"}},
        {{"'it''s' end", "begin"}, {"........BBB", "BBBBB"}},
        // A string left open ends with its line.
        {{"s := 'abc { end", "end;"}, {"...............", "BBB."}},
        {{"begin ' end", "end"}, {"BBBBB......", "BBB"}},
        {{"'", "", "end"}, {".", "", "BBB"}},
    };
    // The same fresh-fixture rule as above; several of these cases end mid-string or mid-comment
    // on purpose.
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.lines.front());
        PrintFixture f;
        EXPECT_EQ(RenderFile(f, c.lines), c.styles);
    }
}

TEST(LineRenderer, ALineCommentMarksNoProcedureAndEndsBeforeTheNextLine) {
    PrintFixture f;
    f.SetCanvasMode(true);
    const auto styles =
        RenderFile(f, {"implementation", "// procedure Old; { kept", "procedure New;"});
    // Entries are "number - line" with 1-based numbers: the heading on index 2 is listed as "3".
    // The commented-out heading on index 1 is not listed.
    EXPECT_EQ(f.form.ListBox3.Items(), std::vector<std::string>{"3 - procedure New;"});
    // All 24 characters are italic, including "{ kept". That brace would otherwise open a comment
    // that swallows the next line.
    EXPECT_EQ(styles[1], std::string(24, 'I'));
    // "procedure" is nine bold letters, then " New;" is five plain characters.
    EXPECT_EQ(styles[2], "BBBBBBBBB.....");
    EXPECT_EQ(f.surface.Count(SurfaceOp::Rect), 1);
}

TEST(LineRenderer, AdvancesByTheWidthInTheStyleLeftAfterEachCharacter) {
    // 'm' and '}' differ in width between plain and bold, so the font of the
    // measurement shows in the next character's x.
    ASSERT_NE(WidthIn("m", 0), WidthIn("m", StyleBold));
    ASSERT_NE(WidthIn("}", 0), WidthIn("}", StyleBold));
    PrintFixture f;
    f.SetLines({"begin", "mx", "end}m"});
    // The y of each drawn character must follow this value.
    PrintJob.CurY = 400;

    ResetRendererForLine(f.form);
    RenderLine(f, 0);
    ResetRendererForLine(f.form);
    const auto second = RenderLine(f, 1);
    ASSERT_EQ(second.size(), 2u);
    // The body starts at x 325 in this fixture.
    EXPECT_EQ(second[0].x, 325);
    EXPECT_EQ(second[0].y, 400);
    // 'm' is drawn bold, carried from "begin" on the line before.
    EXPECT_EQ(StyleLetter(second[0].font), 'B');
    // 'x' moves on by the plain width of 'm', not its bold width. The advance is measured in the
    // style left after 'm' was scanned.
    EXPECT_EQ(second[1].x, 325 + WidthIn("m", 0));

    ResetRendererForLine(f.form);
    const auto third = RenderLine(f, 2);
    ASSERT_EQ(third.size(), 5u);
    const int endWidth =
        WidthIn("e", StyleBold) + WidthIn("n", StyleBold) + WidthIn("d", StyleBold);
    // The fourth character, '}', starts after "end" measured in bold.
    EXPECT_EQ(third[3].x, 325 + endWidth);
    // The '}' is drawn bold ("BBBB." in the style table) but advances by its plain width, because
    // the closer outside a comment leaves the plain style.
    EXPECT_EQ(third[4].x, 325 + endWidth + WidthIn("}", 0));
}

TEST(LineRenderer, MarksProcedureHeadingsOfTheImplementationPartOnly) {
    PrintFixture f;
    const std::vector<std::string> lines = {
        "interface",
        "procedure A;",
        "implementation",
        "procedure Paint;",
        "  procedure B; procedure C;",
        "{ note",
        "procedure D; }",
        "function F: Integer;",
        "constructor Create;",
    };
    f.SetLines(lines);
    // The boxes are placed relative to this y.
    PrintJob.CurY = 200;
    std::vector<std::vector<SurfaceOp>> boxes(lines.size());
    std::vector<std::string> styles;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        // The mark is taken after the reset, so each line's rectangles are collected separately
        // from its text.
        ResetRendererForLine(f.form);
        const std::size_t mark = f.surface.ops.size();
        styles.push_back(Styles(RenderLine(f, i)));
        for (std::size_t k = mark; k < f.surface.ops.size(); ++k)
            if (f.surface.ops[k].kind == SurfaceOp::Rect)
                boxes[static_cast<std::size_t>(i)].push_back(f.surface.ops[k]);
    }

    EXPECT_EQ(f.form.ListBox3.Items(),
              (std::vector<std::string>{"4 - procedure Paint;", "5 -   procedure B; procedure C;",
                                        "5 -   procedure B; procedure C;", "7 - procedure D; }"}));
    // Before "implementation", "procedure" is still bold; it just is not listed.
    EXPECT_EQ(styles[1], "BBBBBBBBB...");
    // The commented heading is fully italic: 14 characters.
    EXPECT_EQ(styles[6], "IIIIIIIIIIIIII");
    const std::size_t boxCounts[] = {0, 0, 0, 1, 2, 0, 1, 0, 0};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(boxes[i].size(), boxCounts[i]);
    }
    // The box spans the whole line measured in the font of the word's first letter.
    const SurfaceOp& box = boxes[3].at(0);
    // The text starts at x 325 and the box 5 to its left.
    EXPECT_EQ(box.x, 320);
    // CurY is 200, so the box starts 5 above it and ends at 252, 52 below it.
    EXPECT_EQ(box.y, 195);
    EXPECT_EQ(box.x2, 320 + WidthIn("procedure Paint;", StyleBold));
    EXPECT_EQ(box.y2, 252);
    // On the commented line the first letter is italic, so the box width is measured in italic.
    EXPECT_EQ(boxes[6].at(0).x2, 320 + WidthIn("procedure D; }", StyleItalic));
}

TEST(LineRenderer, ListEntryOfALongHeadingIsCutAt255) {
    PrintFixture f;
    // "procedure " is 10 characters, plus 245 gives 255.
    const std::string heading = "procedure " + std::string(245, 'x');  // 255 characters
    RenderFile(f, {"implementation", heading});
    ASSERT_EQ(f.form.ListBox3.Count(), 1);
    // "2 - " plus the 255-character heading is 259 characters; the entry keeps the first 255.
    EXPECT_EQ(f.form.ListBox3[0], ("2 - " + heading).substr(0, 255));
}

TEST(LineRenderer, CountsTheCharactersOfUtf8LinesNotTheirBytes) {
    struct Case {
        const char* name;
        std::string line;
        // Each element is the text of one drawn operation, so a multi-byte character must come out
        // as one element.
        std::vector<std::string> drawn;  // one text out per character
        std::string styles;
    };
    const Case cases[] = {
        {"a letter outside a to z separates like any other character",
         "éend;",
         {"é", "e", "n", "d", ";"},
         ".BBB."},
        {"an opener right after a character of two bytes opens",
         "é{x}",
         {"é", "{", "x", "}"},
         ".III"},
        {"a parenthesis and star after Cyrillic",
         "Д(*е*)",
         {"Д", "(", "*", "е", "*", ")"},
         ".IIIII"},
        {"a quote before an opener keeps it shut", "'{中}", {"'", "{", "中", "}"}, "...."},
        {"a word scan stops at a character of three bytes",
         "do中do",
         {"d", "o", "中", "d", "o"},
         "BB.BB"},
        {"four-byte characters are one each", "😀end", {"😀", "e", "n", "d"}, ".BBB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintFixture f;
        // Canvas mode is set before loading and resetting, so the fixture is in that mode for this
        // line.
        f.SetCanvasMode(true);
        f.SetLines({c.line});
        ResetRendererForLine(f.form);
        const auto drawn = RenderLine(f, 0);
        std::vector<std::string> texts;
        for (const SurfaceOp& op : drawn)
            texts.push_back(op.text);
        EXPECT_EQ(texts, c.drawn);
        EXPECT_EQ(Styles(drawn), c.styles);
        // The x check needs at least two drawn characters.
        ASSERT_GE(drawn.size(), 2u);
        // The second character starts after the first one's width measured in its own font style.
        // This shows that a multi-byte character advances once, by its whole width.
        EXPECT_EQ(drawn[1].x, 325 + WidthIn(drawn[0].text, drawn[0].font.style));
    }
}

TEST(LineRenderer, AProcedureHeadingEntryKeepsItsUtf8Line) {
    PrintFixture f;
    f.SetCanvasMode(true);
    const std::string heading = "procedure Größe; { 計算 }";
    RenderFile(f, {"implementation", heading});
    // The entry keeps the UTF-8 bytes of the line unchanged.
    EXPECT_EQ(f.form.ListBox3.Items(), std::vector<std::string>{"2 - " + heading});
    ASSERT_EQ(f.surface.Count(SurfaceOp::Rect), 1);
    for (const SurfaceOp& op : f.surface.ops) {
        if (op.kind == SurfaceOp::Rect) {
            // The box width covers the whole UTF-8 line, measured in bold because its first letter
            // is bold.
            EXPECT_EQ(op.x2, 320 + WidthIn(heading, StyleBold));
        }
    }
}

TEST(LineRenderer, ATabIsOneCharacterAsWideAsASpaceInCanvasMode) {
    PrintFixture f;
    f.SetCanvasMode(true);
    f.SetLines({"\t\tend"});
    ResetRendererForLine(f.form);
    const auto drawn = RenderLine(f, 0);
    // Each tab is a drawn character of its own: two tabs and three letters make five operations.
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[0].text, "\t");
    // A tab advances by the plain width of one space.
    EXPECT_EQ(drawn[1].x, 325 + WidthIn(" ", 0));
    EXPECT_EQ(drawn[2].x, 325 + 2 * WidthIn(" ", 0));
    // Tabs separate words like any non-letter, so "end" right after them is still bold.
    EXPECT_EQ(Styles(drawn), "..BBB");
}

// In text mode the body goes through the channel; every character is one write.
class TextModeRenderer : public ::testing::Test {
  protected:
    // Text mode is chosen before the channel is opened, so opening sees it; the channel also needs
    // a header title.
    void SetUp() override {
        f.SetCanvasMode(false);
        PrintJob.HeaderTitle = "unit1.pas";
        OpenPrinterChannel(f.form);
    }
    // Every test in this fixture closes the channel it opened.
    void TearDown() override { ClosePrinterChannel(f.form); }
    PrintFixture f;
};

TEST_F(TextModeRenderer, UnderlinesFromProcedureToTheEndOfTheLine) {
    const auto styles = RenderFile(f, {"implementation", "  procedure Foo;", "xy"});
    // In text mode, "procedure" and everything after it on the line is underlined instead of
    // boxed. The underline carries to the first character of the next line, then ends at the 'y'.
    EXPECT_EQ(styles, (std::vector<std::string>{"BBBBBBBBBBBBBB", "..UUUUUUUUUUUUUU", "U."}));
    EXPECT_EQ(f.form.ListBox3.Count(), 1);
    // Text mode draws no boxes.
    EXPECT_EQ(f.surface.Count(SurfaceOp::Rect), 0);
}

TEST_F(TextModeRenderer, LineNumberIsNotUnderlinedAndResetsTheStyle) {
    f.SetNumbered(true);
    f.SetLines({"implementation", "procedure Foo;", "xy"});
    std::vector<std::string> numbers;
    std::vector<std::string> styles;
    for (int i = 0; i < 3; ++i) {
        ResetRendererForLine(f.form);
        // The number printer reads the same global line index as the body renderer.
        PrintJob.LineIndex = i;
        const std::size_t mark = f.surface.ops.size();
        PrintLineNumber(f.form);
        std::string number;
        for (std::size_t k = mark; k < f.surface.ops.size(); ++k) {
            const SurfaceOp& op = f.surface.ops[k];
            // Numbers are written in Courier in the plain style, whatever style the previous line
            // left.
            EXPECT_EQ(op.font.name, "Courier");
            EXPECT_EQ(StyleLetter(op.font), '.');
            number += op.text;
        }
        numbers.push_back(number);
        styles.push_back(Styles(RenderLine(f, i)));
    }
    // Each number is right-aligned in a nine-character field, then ": ".
    EXPECT_EQ(numbers, (std::vector<std::string>{"        1: ", "        2: ", "        3: "}));
    // Unlike the unnumbered case, the third line is plain. The number printed before it resets the
    // carried underline.
    EXPECT_EQ(styles, (std::vector<std::string>{"BBBBBBBBBBBBBB", "UUUUUUUUUUUUUU", ".."}));
    // After the number, the surface is back on the body font.
    EXPECT_EQ(f.surface.Font().name, "Times New Roman");
}

TEST_F(TextModeRenderer, WritesEachUtf8CharacterWhole) {
    const auto styles = RenderFile(f, {"Ωend é"});
    // "Ω" is a non-letter and ends no word, so "end" after it is bold. The space and "é" are
    // plain.
    EXPECT_EQ(styles, (std::vector<std::string>{".BBB.."}));
    std::vector<std::string> texts;
    // All text operations are collected, since the fixture has written only this line through the
    // channel.
    for (const SurfaceOp& op : f.surface.ops)
        if (op.kind == SurfaceOp::Text)
            texts.push_back(op.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Ω", "e", "n", "d", " ", "é"}));
}

TEST_F(TextModeRenderer, EmptyLineStillEndsAChannelLine) {
    f.SetLines({""});
    // The channel's y before the line; an empty line must still move it down.
    const int before = PrintJob.Prn.Y();
    EXPECT_TRUE(RenderLine(f, 0).empty());
    EXPECT_GT(PrintJob.Prn.Y(), before);
}

TEST(LineNumber, EndsAt285InCanvasMode) {
    PrintFixture f;
    f.SetNumbered(true);
    // A bold style left by the previous line, which the number must not inherit.
    f.surface.SetFontStyle(StyleBold);  // left by the previous line
    // Index 56 is the 57th line, so the number shown is "57".
    PrintJob.LineIndex = 56;
    PrintJob.CurY = 306;
    PrintLineNumber(f.form);
    ASSERT_EQ(f.surface.ops.size(), 1u);
    const SurfaceOp& op = f.surface.ops[0];
    EXPECT_EQ(op.text, "57");
    EXPECT_EQ(op.y, 306);
    // The canvas number uses the plain 10-point body font.
    EXPECT_EQ(op.font, (SurfaceFont{"Times New Roman", 10, 0}));
    // It is right-aligned, so that its right edge falls at x 285.
    EXPECT_EQ(op.x + WidthIn("57", 0), 285);
}

TEST_F(TextModeRenderer, LineNumberIsRightAlignedInNineCourierCharacters) {
    // Index 56 prints "57": seven spaces fill the nine-character field.
    PrintJob.LineIndex = 56;
    const std::size_t mark = f.surface.ops.size();
    PrintLineNumber(f.form);
    std::string written;
    for (std::size_t k = mark; k < f.surface.ops.size(); ++k) {
        EXPECT_EQ(f.surface.ops[k].font.name, "Courier");
        written += f.surface.ops[k].text;
    }
    EXPECT_EQ(written, "       57: ");
    // The body font is restored after the Courier number.
    EXPECT_EQ(f.surface.Font().name, "Times New Roman");
}

TEST(LineRenderer, ImplementationInsideACommentStillCounts) {
    PrintFixture f;
    RenderFile(f, {"{ note", "implementation }", "procedure X;"});
    EXPECT_EQ(f.form.ListBox3.Items(), std::vector<std::string>{"3 - procedure X;"});
}

TEST(Keywords, AreTheSixtyFourReservedWordsInOrderAndPrintBold) {
    const std::vector<std::string> words = {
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
        "PRIVATE",     "PUBLIC",     "ON",      "PUBLISHED"};
    // The table holds exactly these 64 words in this order.
    ASSERT_EQ(Keywords.size(), words.size());
    for (std::size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(Keywords[i], words[i]);

    PrintFixture f;
    std::vector<std::string> lines;
    std::vector<std::string> bold;
    for (const std::string& word : words) {
        std::string lower = word;
        // Turns upper case into lower case by offset; this works here because every word is made
        // of the letters A to Z only.
        for (char& c : lower)
            c = static_cast<char>(c - 'A' + 'a');
        lines.push_back(lower);
        bold.push_back(std::string(word.size(), 'B'));
    }
    // Each word alone on its line prints fully bold in lower case, so matching ignores case.
    EXPECT_EQ(RenderFile(f, lines), bold);
}

TEST(Keywords, OtherWordsPrintPlain) {
    PrintFixture f;
    // Forty-two characters, all plain: "ends" and "xor2" only begin with reserved words, and a
    // word ends only at a non-letter that is also not a digit.
    EXPECT_EQ(RenderFile(f, {"Integer Result Exit Self ends xor2 forward"}),
              std::vector<std::string>{std::string(42, '.')});
}

}  // namespace
