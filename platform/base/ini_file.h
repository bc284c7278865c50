#pragma once
// The settings file with the old profile semantics: sections in square
// brackets, key=value lines, sections and keys matched without regard to
// letter case. Lines end at CR LF, CR or LF. A write keeps every other line
// of the file byte for byte, its line end included, and replaces the file by
// rename, so a failed write never leaves it damaged. A file larger than any
// settings file, or one that cannot be read, reads as empty and is never
// written over.
#include <string>
#include <vector>

class ProfileFile {
  public:
    // A bare file name lives in the settings folder ($XDG_CONFIG_HOME or
    // ~/.config); a name with a folder is taken as it stands.
    explicit ProfileFile(const std::string& fileName);

    const std::string& Path() const { return path_; }

    // The text of a key, at most 255 characters; `fallback` when missing.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& fallback) const;
    // Decimal or hexadecimal ("$", "0x"); `fallback` when missing or no integer.
    long ReadInteger(const std::string& section, const std::string& key, long fallback) const;
    bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;

    // Raises "Unable to write to %s" with the file's path when it cannot write,
    // or when the file is one that is never written over.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    // The settings folder: $XDG_CONFIG_HOME, else ~/.config.
    static std::string SettingsFolder();

    // Larger than this, a file is no settings file.
    static constexpr long long MaxFileSize = 1 << 20;

  private:
    struct Line {
        std::string text;
        std::string end;  // "\r\n", "\r", "\n", or nothing for a last line without one
    };

    void ReadLines();

    std::string path_;
    // The file's lines, read once when it is opened; a handler holds the file
    // only while it runs, and its own writes update them.
    std::vector<Line> lines_;
    // The line end of new lines: the file's first one, LF for a new file.
    std::string newLineEnd_ = "\n";
    // A file that was not read is not written over.
    bool keepAsItIs_ = false;
};
