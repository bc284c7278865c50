// Units printed to a PDF and read back as a reader would: a big unit whole,
// and strings and comments in the fonts the compiler's reading gives them.
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/print/pdf_surface.h"
#include "printers/file_printers.h"
#include "tests/printers/printer_test_support.h"
#include "tests/support/pdf_tools.h"

namespace {

using List = std::vector<std::string>;

// Prints the unit `name` of the folder into a PDF beside it; returns the PDF's path.
std::string PrintUnitToPdf(const ScratchFolder& folder, const std::string& name,
                           const Options& options) {
    const std::string pdf = folder.Path(name + ".pdf");
    FilePrinterFixture fixture;
    fixture.Set(options);
    fixture.form.Printer = MakePdfFileSurface(pdf);
    fixture.Choose(folder.Path(name));
    PrintUnit(fixture.form);
    fixture.form.Printer->Finish();
    PrintJob.Reset();
    return pdf;
}

std::string WithoutBlanks(const std::string& text) {
    std::string kept;
    for (const char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\f' && c != '\t')
            kept += c;
    return kept;
}

// A unit of 30,000 numbered lines (over a megabyte), one of them 2,000
// characters long.
struct BigUnit {
    static constexpr int Lines = 30000;
    static constexpr int LongLine = 20000;
    static std::string Line(int n) {
        if (n == LongLine) {
            std::string line = "  { long:";
            for (int word = 0; word < 250; ++word)
                line += " w" + std::to_string(1000 + word);
            return line + " }";
        }
        return "  Value" + std::to_string(n) + " := 'line " + std::to_string(n) + " of the unit';";
    }
    static std::string Text() {
        std::string text;
        for (int n = 0; n < Lines; ++n)
            text += Line(n) + "\r\n";
        return text;
    }
};

TEST(UnitPdf, AUnitOfOverAMegabytePrintsEveryLine) {
    ScratchFolder folder;
    const std::string text = BigUnit::Text();
    ASSERT_GT(text.size(), 1u << 20);
    folder.Write("big.pas", text);
    // Text mode: a line longer than the page goes on in the channel's next row.
    const std::string pdf = PrintUnitToPdf(folder, "big.pas", {.boxes = false});
    // Blanks apart: where a row breaks is the page's business, not the text's.
    const std::string printed = WithoutBlanks(PdfText(pdf));
    ASSERT_FALSE(printed.empty());
    std::size_t at = 0;
    for (int n = 0; n < BigUnit::Lines; ++n) {
        if (n == BigUnit::LongLine)
            continue;
        const std::string line = WithoutBlanks(BigUnit::Line(n));
        const std::size_t found = printed.find(line, at);
        ASSERT_NE(found, std::string::npos) << "line " << n + 1 << " is not printed: " << line;
        at = found + line.size();
    }
    // Every word of the long line, in order.
    at = printed.find("{long:");
    ASSERT_NE(at, std::string::npos);
    for (int word = 0; word < 250; ++word) {
        const std::string w = "w" + std::to_string(1000 + word);
        const std::size_t found = printed.find(w, at);
        ASSERT_NE(found, std::string::npos) << w;
        at = found + w.size();
    }
}

// The body's lines as runs of one font each, from pdftohtml's reading of the
// PDF: "B:" bold, "I:" italic, ".:" plain, then the run's text; runs joined by "|".
List FontRunLines(const std::string& pdf) {
    const ToolResult xml =
        RunTool("pdftohtml", {"-xml", "-i", "-q", "-stdout", "-fontfullname", pdf});
    EXPECT_TRUE(xml.ok);
    const std::regex fontspec(R"re(<fontspec id="(\d+)" size="(\d+)" family="([^"]*)")re");
    const std::regex text(
        R"re(<text top="(\d+)" left="\d+" width="\d+" height="\d+" font="(\d+)">(.*)</text>)re");
    const std::regex tag("</?[a-z]+>");
    std::map<std::string, std::string> letters;
    std::map<int, std::string> lines;
    std::istringstream in(xml.output);
    std::string row;
    std::smatch m;
    while (std::getline(in, row)) {
        if (std::regex_search(row, m, fontspec)) {
            const std::string family = m[3];
            // The header and footer (size 12 here) are not the body.
            letters[m[1]] = m[2] == "12"                                  ? ""
                            : family.find("-Bold") != std::string::npos   ? "B"
                            : family.find("-Italic") != std::string::npos ? "I"
                                                                          : ".";
        } else if (std::regex_search(row, m, text) && !letters[m[2]].empty()) {
            std::string run = std::regex_replace(std::string(m[3]), tag, "");
            for (const auto& [entity, c] : {std::pair{"&quot;", "\""},
                                            {"&apos;", "'"},
                                            {"&lt;", "<"},
                                            {"&gt;", ">"},
                                            {"&amp;", "&"}})
                for (auto at = run.find(entity); at != std::string::npos; at = run.find(entity))
                    run.replace(at, std::string(entity).size(), c);
            std::string& line = lines[std::stoi(m[1])];
            line += (line.empty() ? "" : "|") + letters[m[2]] + ":" + run;
        }
    }
    List result;
    for (const auto& [top, line] : lines)
        result.push_back(line);
    return result;
}

TEST(UnitPdf, StringsAndCommentsPrintInTheFontsThePascalReadingGives) {
    ScratchFolder folder;
    folder.Write("quotes.pas", Lines({
                                   "unit Quotes;",
                                   "interface",
                                   "implementation",
                                   "{ don't stop }",
                                   "procedure Show(const S: string); // it's shown } end",
                                   "begin",
                                   "  Writeln('{' + S + '(*'); (* user's note *)",
                                   "  if S = 'a' then Exit;",
                                   "  S := 'x'{ end } + 'y';",
                                   "  S := 'it''s",
                                   "end.",
                               }));
    const std::string pdf = PrintUnitToPdf(folder, "quotes.pas", {.boxes = true});
    EXPECT_EQ(FontRunLines(pdf),
              (List{
                  "B:unit|.: Quotes;",
                  "B:interface",
                  "B:implementation",
                  "I:{ don't stop }",
                  "B:procedure|.: Show(|B:const|.: S: |B:string|.:); |I:// it's shown } end",
                  "B:begin",
                  ".:  Writeln('{' + S + '(*'); |I:(* user's note *)",
                  ".:  |B:if|.: S = 'a' |B:then|.: Exit;",
                  ".:  S := 'x'|I:{ end }|.: + 'y';",
                  ".:  S := 'it''s",
                  "B:end|.:.",
              }));
}

}  // namespace
