#include "engine/text_channel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/printer_surface.h"
#include "platform/base/errors.h"
#include "platform/base/print_error_codes.h"
#include "platform/base/short_text.h"

namespace {

constexpr char CarriageReturn = '\r';
constexpr char LineFeedChar = '\n';
constexpr char FormFeedChar = '\f';
constexpr char TabChar = '\t';

bool IsControl(char c) {
    return c == CarriageReturn || c == LineFeedChar || c == FormFeedChar || c == TabChar;
}

}  // namespace

void TextChannel::Assign(PrinterSurface* surface) {
    surface_ = surface;
    open_ = false;
    ForgetFonts();
}

void TextChannel::Rewrite(const std::string& title) {
    if (surface_ == nullptr)
        RaiseIOError(FileNotAssigned);
    surface_->BeginDoc(title);
    open_ = true;
    x_ = surface_->PrintableLeft();
    y_ = surface_->PrintableTop();
    lineHeight_ = 0;
    drewOnLine_ = false;
    ForgetFonts();
    Check();
}

void TextChannel::Write(const std::string& text) {
    Check();
    // Most writes are one character or a word: no control character to act on.
    if (std::none_of(text.begin(), text.end(), IsControl)) {
        DrawPiece(text);
        Check();
        return;
    }
    std::string piece;
    for (const char c : text) {
        if (!IsControl(c)) {
            piece += c;
            continue;
        }
        DrawPiece(piece);
        piece.clear();
        if (c == LineFeedChar)
            LineFeed();
        if (c == FormFeedChar)
            FormFeed();
        if (c == TabChar)
            Tab();
    }
    DrawPiece(piece);
    Check();
}

void TextChannel::WriteRightAligned(const std::string& text, int width) {
    const auto length = static_cast<int>(CharacterCount(text));
    Write(length < width ? std::string(static_cast<std::size_t>(width - length), ' ') + text
                         : text);
}

void TextChannel::WriteLn() {
    Write("\r\n");
}

void TextChannel::Close() {
    Check();
    // The channel is closed even when the surface fails to end the document:
    // that document is gone either way.
    open_ = false;
    surface_->EndDoc();
}

void TextChannel::Reset() {
    *this = TextChannel();
}

TextChannel::Fit TextChannel::FittingPart(const std::string& piece, int whole) const {
    const int room = surface_->PageWidth() - x_;
    if (whole <= room)
        return {piece.size(), whole};
    // Widths only grow with the length, so the longest run of whole
    // characters that still ends before the page width is found by halving.
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < piece.size();) {
        at += CharacterBytes(piece, at);
        ends.push_back(at);
    }
    std::size_t low = 0;
    int lowWidth = 0;
    std::size_t high = ends.size() - 1;
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        const int width = surface_->TextWidth(piece.substr(0, ends[mid - 1]));
        if (width <= room) {
            low = mid;
            lowWidth = width;
        } else {
            high = mid - 1;
        }
    }
    return {low == 0 ? 0 : ends[low - 1], lowWidth};
}

void TextChannel::WrapPiece(const std::string& piece, int whole) {
    Fit fit = FittingPart(piece, whole);
    std::string rest = piece;
    for (;;) {
        // A character wider than the whole page still goes out, alone on its line.
        if (fit.length == 0 && x_ <= surface_->PrintableLeft()) {
            fit.length = CharacterBytes(rest, 0);
            fit.width = surface_->TextWidth(rest.substr(0, fit.length));
        }
        if (fit.length > 0)
            DrawPart(rest.substr(0, fit.length), fit.width);
        if (fit.length == rest.size())
            return;
        LineFeed();
        rest.erase(0, fit.length);
        fit = FittingPart(rest, surface_->TextWidth(rest));
    }
}

void TextChannel::LineFeed() {
    x_ = surface_->PrintableLeft();
    y_ += drewOnLine_ ? lineHeight_ : FontHeight();
    if (y_ > surface_->PageHeight() - 2 * lineHeight_) {
        surface_->NewPage();
        y_ = surface_->PrintableTop();
    }
    lineHeight_ = 0;
    drewOnLine_ = false;
}

void TextChannel::FormFeed() {
    surface_->NewPage();
    x_ = surface_->PrintableLeft();
    y_ = surface_->PrintableTop();
    // The first line of the new page has nothing drawn on it yet.
    drewOnLine_ = false;
}

void TextChannel::Tab() {
    const int stop = 8 * surface_->AverageCharWidth();
    if (stop <= 0)
        return;
    // Stops count from the printable area's left edge, where lines start.
    const int left = surface_->PrintableLeft();
    x_ = left + ((x_ - left) / stop + 1) * stop;
    if (x_ > surface_->PageWidth())
        LineFeed();
}

void TextChannel::ForgetFonts() {
    currentKnown_ = false;
    knownFonts_.clear();
}

TextChannel::KnownFont& TextChannel::FindFont(const FontKey& key) {
    const SurfaceFont& font = surface_->Font();
    auto known = std::find_if(knownFonts_.begin(), knownFonts_.end(),
                              [&font](const KnownFont& k) { return k.font == font; });
    if (known == knownFonts_.end()) {
        // More fonts than a listing uses: start afresh.
        constexpr std::size_t MostFonts = 16;
        if (knownFonts_.size() >= MostFonts)
            knownFonts_.clear();
        KnownFont fresh{font, -1, {}};
        fresh.widths.fill(-1);
        knownFonts_.push_back(std::move(fresh));
        known = knownFonts_.end() - 1;
    }
    currentAt_ = static_cast<std::size_t>(known - knownFonts_.begin());
    currentKey_ = key;
    currentKnown_ = true;
    return *known;
}

void TextChannel::Fail() const {
    if (surface_ == nullptr || !open_)
        RaiseIOError(FileNotOpen);
    // The document the channel writes to was ended behind its back.
    RaiseIOError(WriteFault);
}
