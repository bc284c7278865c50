#include "engine/text_channel.h"

#include <vector>

#include "engine/printer_surface.h"
#include "engine/short_text.h"
#include "platform/errors.h"

namespace {

// The old file system's input/output error numbers.
constexpr int FileNotAssigned = 102;
constexpr int FileNotOpen = 103;
constexpr int WriteFault = 105;

constexpr char CarriageReturn = '\r';
constexpr char LineFeedChar = '\n';
constexpr char FormFeedChar = '\f';
constexpr char TabChar = '\t';

}  // namespace

void TextChannel::Assign(PrinterSurface* surface) {
    surface_ = surface;
    open_ = false;
}

void TextChannel::Rewrite(const std::string& title) {
    if (surface_ == nullptr)
        RaiseIOError(FileNotAssigned);
    surface_->BeginDoc(title);
    open_ = true;
    x_ = 0;
    y_ = 0;
    lineHeight_ = 0;
    drewOnLine_ = false;
    Check();
}

void TextChannel::Write(const std::string& text) {
    Check();
    std::string piece;
    for (const char c : text) {
        if (c != CarriageReturn && c != LineFeedChar && c != FormFeedChar && c != TabChar) {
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
    surface_ = nullptr;
    open_ = false;
    x_ = 0;
    y_ = 0;
    lineHeight_ = 0;
    drewOnLine_ = false;
}

std::size_t TextChannel::FittingLength(const std::string& piece) const {
    const int room = surface_->PageWidth() - x_;
    if (surface_->TextWidth(piece) <= room)
        return piece.size();
    // Widths only grow with the length, so the longest run of whole
    // characters that still ends before the page width is found by halving.
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < piece.size();) {
        at += CharacterBytes(piece, at);
        ends.push_back(at);
    }
    std::size_t low = 0;
    std::size_t high = ends.size() - 1;
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (surface_->TextWidth(piece.substr(0, ends[mid - 1])) <= room) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low == 0 ? 0 : ends[low - 1];
}

void TextChannel::DrawPiece(const std::string& piece) {
    std::string rest = piece;
    while (!rest.empty()) {
        std::size_t length = FittingLength(rest);
        // A character wider than the whole page still goes out, alone on its line.
        if (length == 0 && x_ == 0)
            length = CharacterBytes(rest, 0);
        if (length > 0) {
            const std::string part = rest.substr(0, length);
            surface_->TextOut(x_, y_, part);
            x_ += surface_->TextWidth(part);
            const int height = surface_->TextHeight(part);
            if (height > lineHeight_)
                lineHeight_ = height + 2;
            drewOnLine_ = true;
        }
        if (length == rest.size())
            return;
        LineFeed();
        rest.erase(0, length);
    }
}

void TextChannel::LineFeed() {
    x_ = 0;
    y_ += drewOnLine_ ? lineHeight_ : surface_->TextHeight("0");
    if (y_ > surface_->PageHeight() - 2 * lineHeight_) {
        surface_->NewPage();
        y_ = 0;
    }
    lineHeight_ = 0;
    drewOnLine_ = false;
}

void TextChannel::FormFeed() {
    surface_->NewPage();
    x_ = 0;
    y_ = 0;
    // The first line of the new page has nothing drawn on it yet.
    drewOnLine_ = false;
}

void TextChannel::Tab() {
    const int stop = 8 * surface_->AverageCharWidth();
    if (stop <= 0)
        return;
    x_ = (x_ / stop + 1) * stop;
    if (x_ > surface_->PageWidth())
        LineFeed();
}

void TextChannel::Check() const {
    if (surface_ == nullptr || !open_)
        RaiseIOError(FileNotOpen);
    // The document the channel writes to was ended behind its back.
    if (!surface_->Printing())
        RaiseIOError(WriteFault);
}
