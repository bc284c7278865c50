// A form's text read back into its objects: headings, properties, values over
// several lines, text values, and text that fits no grammar.
#include "printers/form_layout.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using List = std::vector<std::string>;

// The tree as one line per object: indentation, keyword, name, class.
void Outline(const FormObject& object, int depth, List& lines) {
    // Two spaces of indentation per level. An object without a name yields "keyword |class", so a
    // nameless button two levels down reads "    object |TButton".
    lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + object.keyword + " " +
                    object.name + "|" + object.className);
    for (const FormObject& child : object.children)
        Outline(child, depth + 1, lines);
}

// An absent root gives an empty list, so cases where nothing is read compare equal to {}.
List Outline(const std::optional<FormObject>& root) {
    List lines;
    if (root)
        Outline(*root, 0, lines);
    return lines;
}

// Reads a sample form text from the source tree, one entry per line.
List SampleLines(const std::string& name) {
    std::ifstream in(std::string(QOR_SOURCE_DIR) + "/tests/data/forms/" + name);
    List lines;
    for (std::string line; std::getline(in, line);) {
        // Drops a trailing carriage return so that files saved with CR LF line ends compare like
        // LF-only ones.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(ReadFormLayout, HeadingsNestingAndProperties) {
    const auto root = ReadFormLayout({
        "object Form1: TForm1",
        "  Caption = 'Main'",
        "  ClientWidth = 320",
        "  object Panel1: TPanel [0]",
        "    Left = -8",
        "    object TButton",
        "      Width = 75",
        "    end",
        "  end",
        "  inline Frame1: TFrame1",
        "    inherited Edit1: TEdit",
        "      Text = 'x'",
        "    end",
        "  end",
        "end",
    });
    ASSERT_TRUE(root);
    // The "[0]" after TPanel is not part of the class, and the "inline" heading is kept as its own
    // keyword.
    EXPECT_EQ(Outline(root),
              (List{"object Form1|TForm1", "  object Panel1|TPanel", "    object |TButton",
                    "  inline Frame1|TFrame1", "    inherited Edit1|TEdit"}));
    // Property gives a pointer to the raw value text with its quotes kept, while Integer parses
    // the value as a number.
    EXPECT_EQ(*root->Property("caption"), "'Main'") << "names match without regard to case";
    EXPECT_EQ(root->Integer("ClientWidth"), 320);
    EXPECT_EQ(root->children[0].Integer("Left"), -8);
    // Width belongs to the nameless TButton two levels down, so a lookup on the root does not
    // search its children.
    EXPECT_EQ(root->Property("Width"), nullptr);
    // Only objects headed "inherited" report Inherited. The "inline" frame holding the edit does
    // not.
    EXPECT_TRUE(root->children[1].children[0].Inherited());
    EXPECT_FALSE(root->children[1].Inherited());
}

TEST(ReadFormLayout, ValuesOverSeveralLinesHideTheirContent) {
    // Items of a collection end with "end", and list items may look like headings:
    // none of it may open or close an object.
    const auto root = ReadFormLayout({
        "object Form1: TForm1",
        "  object Bar: TStatusBar",
        "    Panels = <",
        "      item",
        "        Columns = <",
        "          item",
        "          end>",
        "        Width = 50",
        "      end",
        "      item",
        "      end>",
        "    Lines.Strings = (",
        "      'object Fake: TFake'",
        "      'end')",
        "    Picture.Data = {",
        "      0A0B0C0D",
        "      0E0F}",
        "    Hint = 'first half ' +",
        "      'second half'",
        "    Top = 7",
        "  end",
        "  object Fire: TBitBtn",
        "    Glyph.Data = { The next BitMap Code not printed}",
        "      424D3600000000000000",
        "      00FF}",
        "    Left = 3",
        "  end",
        "end",
    });
    ASSERT_TRUE(root);
    // Only three objects come out. The "<...>" collections, "(...)" string lists, "{...}" data
    // blocks and lines continued by "+" produce no headings, and the "end" lines inside them close
    // nothing.
    EXPECT_EQ(Outline(root),
              (List{"object Form1|TForm1", "  object Bar|TStatusBar", "  object Fire|TBitBtn"}));
    const FormObject& bar = root->children[0];
    EXPECT_EQ(bar.Integer("Top"), 7);
    // The two quoted pieces joined by "+" across a line break are concatenated without the quotes.
    EXPECT_EQ(TextValue(*bar.Property("Hint")), "first half second half");
    EXPECT_EQ(bar.Property("Width"), nullptr) << "a collection item's property is not the bar's";
    EXPECT_EQ(root->children[1].Integer("Left"), 3)
        << "the data lines after a printed note are passed over";
}

TEST(ReadFormLayout, TextThatFitsNoGrammarNeverBreaksTheReading) {
    struct Case {
        const char* name;
        List lines;
        List outline;
    };
    // 200 headings with no "end", each nested inside the one before.
    List deep;
    for (int i = 0; i < 200; ++i)
        deep.push_back("object O" + std::to_string(i) + ": TPanel");
    // Each case gives the lines read and the outline expected. Text before the root, a second
    // root, unclosed quotes or brackets, and a heading without a class must neither abort the
    // reading nor add objects.
    const Case cases[] = {
        {"no object at all", {"Caption = 'x'", "end", "garbage"}, {}},
        {"empty text", {}, {}},
        {"lines before the root",
         {"  Left = 1", "end", "object F: TForm", "end"},
         {"object F|TForm"}},
        {"objects the text never closes",
         {"object F: TForm", "  object P: TPanel"},
         {"object F|TForm", "  object P|TPanel"}},
        {"a second root is not read",
         {"object F: TForm", "end", "object G: TForm", "end"},
         {"object F|TForm"}},
        {"a text value cut off in its line",
         {"object F: TForm", "  Caption = 'abc(", "end"},
         {"object F|TForm"}},
        {"brackets that never close",
         {"object F: TForm", "  Lines.Strings = (", "end"},
         {"object F|TForm"}},
        {"a heading without a class", {"object", "object F: TForm", "end"}, {"object F|TForm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Outline(ReadFormLayout(c.lines)), c.outline);
    }
    // One outline line per object read, so the count equals the depth limit when the chain is
    // longer than it.
    const List outline = Outline(ReadFormLayout(deep));
    EXPECT_EQ(outline.size(), static_cast<std::size_t>(MaxFormDepth))
        << "objects nested deeper than the limit are left out";
}

TEST(ReadFormLayout, IntegersAreWholeNumbersOnly) {
    const auto root = ReadFormLayout({"object F: TForm", "  A = -12", "  B = 1.5", "  C = clRed",
                                      "  D = 99999999999999999999", "  E = 2147483648", "end"});
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Integer("A"), -12);
    // "1.5", an identifier and a 20-digit number are all rejected rather than truncated.
    EXPECT_EQ(root->Integer("B"), std::nullopt);
    EXPECT_EQ(root->Integer("C"), std::nullopt);
    EXPECT_EQ(root->Integer("D"), std::nullopt);
    // 2147483648 is one past the largest 32-bit int yet is accepted, so Integer returns a value
    // wider than int.
    EXPECT_EQ(root->Integer("E"), 2147483648LL);
    EXPECT_EQ(root->Integer("Missing"), std::nullopt);
}

TEST(TextValue, QuotedPiecesCodesAndJoins) {
    struct Case {
        const char* value;
        std::string text;
    };
    // "#n" codes give characters: codes above 255 as Unicode, codes up to 255 through the code
    // page. A code that overflows gives "?", an unclosed quote keeps what was read, and a bare
    // identifier gives "". Reading stops at a token that is neither a quote, a code nor "+", so
    // "'a' x 'b'" gives "a".
    const Case cases[] = {
        {"'It'#39's'", "It's"},
        {"'a''b'", "a'b"},
        {"'A'#13#10'B'", "A\r\nB"},
        {"#233't'#233", "été"},
        {"#8364", "€"},
        {"#128", "€"},  // a code up to 255 is of the form's code page
        {"#23435#20307", "宋体"},
        {"#99999999999999999999", "?"},
        {"'first ' + 'second'", "first second"},
        {"'cut off", "cut off"},
        {"''", ""},
        {"clRed", ""},
        {"'a' x 'b'", "a"},
        {"#", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TextValue(c.value), c.text);
    }
}

TEST(ReadFormLayout, RealForms) {
    const auto dialog = ReadFormLayout(SampleLines("ConfirmReplace.expected.txt"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->className, "TConfirmReplaceDialog");
    // Six direct children. The sixth one's Caption keeps its "&" because TextValue only decodes
    // quoting and codes.
    EXPECT_EQ(dialog->children.size(), 6u);
    EXPECT_EQ(TextValue(*dialog->children[5].Property("Caption")), "Yes to &all");

    const auto inherited = ReadFormLayout(SampleLines("MainSDI.expected.txt"));
    ASSERT_TRUE(inherited);
    // A form saved from a descendant is read with every heading "inherited", down to the menu
    // items.
    EXPECT_EQ(Outline(inherited),
              (List{"inherited SDIMainForm|TSDIMainForm", "  inherited mnuMain|TMainMenu",
                    "    inherited mFile|TMenuItem", "      inherited miFileClose|TMenuItem",
                    "      inherited miFileCloseAll|TMenuItem"}));

    const auto module = ReadFormLayout(SampleLines("Commands.expected.txt"));
    ASSERT_TRUE(module);
    // The sample data module's size is given by Width, and its first child is a dialog component.
    EXPECT_EQ(module->Integer("Width"), 420);
    EXPECT_EQ(module->children[0].name, "dlgFileOpen");
}
