// Text drawn onto the real PDF surface, as the renderer and the text channel
// draw it: the surface's own glyph runs, Qt's shaping, the font fallback for
// letters of other scripts and the boxes for letters no font has, the font
// subsets and the PDF file. The first byte picks the font, its size and
// style and how the text is drawn; the rest is the text, a line at a time.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/printer_surface.h"
#include "engine/text_channel.h"
#include "fuzz/fuzz_support.h"
#include "platform/base/errors.h"
#include "platform/print/pdf_surface.h"

namespace {

const char* const FontNames[] = {"Courier New", "Times New Roman", "Arial", "MS Sans Serif"};
constexpr int Sizes[] = {8, 10, 12, 36};
// Enough lines for a few pages, few enough for many runs a second.
constexpr int MaxLines = 200;

// The length of the UTF-8 character that starts at `at`; invalid bytes are one each.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    std::size_t length = 1;
    while (at + length < text.size() && length < 4 &&
           (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// The canvas renderer's way: every character where the one before it ended,
// its width asked first.
void DrawByCharacter(PdfPrinterSurface& surface, std::string_view line, int y) {
    int x = 0;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t length = CharacterLength(line, at);
        const std::string one(line.substr(at, length));
        const int width = surface.TextWidth(one);
        FUZZ_CHECK(width >= 0, "a negative width");
        surface.TextOut(x, y, one);
        x += width;
        at += length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t options = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string path = FuzzFolder() + "/fuzz.pdf";
    {
        auto surface = MakePdfFileSurface(path);
        surface->SetGlyphRuns((options & 0x40) == 0);
        if ((options & 0x80) != 0) {
            // Text mode: the channel lays the lines out and breaks the pages.
            TextChannel prn;
            prn.Assign(surface.get());
            prn.Rewrite("FUZZ.TXT");
            int lines = 0;
            for (std::size_t start = 0; start <= text.size() && lines < MaxLines; ++lines) {
                std::size_t end = text.find('\n', start);
                if (end == std::string_view::npos)
                    end = text.size();
                prn.Write(std::string(text.substr(start, end - start)));
                prn.WriteLn();
                start = end + 1;
            }
            prn.Close();
        } else {
            surface->BeginDoc("FUZZ.PAS");
            surface->SetFontName(FontNames[options & 0x03]);
            surface->SetFontSize(Sizes[(options >> 2) & 0x03]);
            surface->SetFontStyle((options >> 4) & 0x03);
            int lines = 0;
            int y = 0;
            for (std::size_t start = 0; start <= text.size() && lines < MaxLines; ++lines) {
                std::size_t end = text.find('\n', start);
                if (end == std::string_view::npos)
                    end = text.size();
                const std::string_view line = text.substr(start, end - start);
                // Every other line whole, as headings and line numbers are drawn.
                if (lines % 2 == 0)
                    DrawByCharacter(*surface, line, y);
                else
                    surface->TextOut(0, y, std::string(line));
                y += surface->TextHeight(std::string(line));
                if (y > surface->PageHeight()) {
                    surface->NewPage();
                    y = 0;
                }
                start = end + 1;
            }
            surface->EndDoc();
        }
        surface->Finish();
    }
    const std::string pdf = ReadFuzzFile(path);
    FUZZ_CHECK(pdf.rfind("%PDF-", 0) == 0, "the file is no PDF");
    FUZZ_CHECK(pdf.find("%%EOF") != std::string::npos, "the PDF has no end");
    std::remove(path.c_str());
    return 0;
}
