#pragma once
// The program-wide print state: one record for one print command at a time,
// plus the line buffer and the six work lists that the window owns.
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/text_channel.h"

class PrintHost;
class ProfileFile;

// The lines of the file or listing being printed, each held whole, of any
// length; an empty text after a final line break is not a line.
class LineBuffer {
  public:
    // Replaces the content by a file's text (UTF-8), split at CR LF, CR or LF.
    void LoadFromBytes(const std::string& bytes);
    void Append(const std::string& text);
    void Replace(int index, const std::string& text);
    void Clear() { lines_.clear(); }
    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& Line(int index) const { return lines_.at(static_cast<std::size_t>(index)); }

  private:
    std::vector<std::string> lines_;
};

// An unsorted hidden list: entries keep their order, duplicates stay, each
// entry is a text of at most 255 characters.
class WorkList {
  public:
    void Add(const std::string& text);
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    const std::string& operator[](int index) const {
        return items_.at(static_cast<std::size_t>(index));
    }
    const std::vector<std::string>& Items() const { return items_; }

  private:
    std::vector<std::string> items_;
};

// The renderer's text style, kept in TextStyle between characters and lines.
enum TextStyleValue : int16_t {
    AfterCommentStyle = 0,  // also a line's start: the font style is left as it is
    CommentStyle = 1,
    NormalStyle = 2,
    ReservedWordStyle = 3,
};

struct PrintJobRecord {
    std::unique_ptr<ProfileFile> IniFile;  // open only inside the start-up and Exit handlers
    std::string HelpDir;
    std::string FileName;
    std::string HeaderLine;
    std::string FooterLine;
    std::string FileDate;
    int32_t LineCount = 0;
    int32_t RunningPage = 0;
    std::string FileExt;
    std::string Token;
    int16_t NameLength = 0;
    int16_t TotalPages = 0;
    int16_t PageNo = 0;
    int16_t PageLines = 0;
    TextChannel Prn;
    int32_t LineIndex = 0;
    int32_t UnitIndex = 0;
    int32_t TableIndex = 0;
    bool InString = false;
    bool InLineComment = false;  // inside a // comment, which ends with its line
    bool IsKeyword = false;
    bool WordStart = false;
    int16_t CurY = 0;
    int16_t CurX = 0;
    int16_t LineOnPage = 0;
    int32_t CharIndex = 0;                  // a whole line may pass 32,767 characters
    int16_t TextStyle = AfterCommentStyle;  // a TextStyleValue
    bool ProcHeading = false;
    bool InImplementation = false;
    bool ConvertOk = false;
    bool PrintThisLine = false;
    std::string HeaderTitle;
    std::string TempFileName;
    std::string FormFileName;
    std::unique_ptr<std::ifstream> InStream;
    std::unique_ptr<std::ofstream> OutStream;
    bool InConstSection = false;
    bool InRecord = false;
    bool InVarSection = false;
    // How the current document's lines print, for counting its pages.
    std::function<void(PrintHost&)> PageCountLines;
    // For a reader's way through a PDF: the title of the next document where
    // its header's title alone does not say what it is, and the first line
    // of the buffer from which on every line names a procedure heading (-1:
    // none). Each is taken by the document it is for.
    std::string OutlineTitle;
    int32_t HeadingListFrom = -1;

    // Back to the state at program start (tests use this between cases).
    void Reset();
};

extern PrintJobRecord PrintJob;
