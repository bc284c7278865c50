#pragma once
// The settings file with the old profile semantics: sections in square
// brackets, key=value lines, sections and keys matched without regard to
// letter case. A write keeps every other line of the file and replaces the
// file by rename, so a failed write never leaves it damaged.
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

    // Raises "Unable to write to %s" with the file's path when it cannot write.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    // The settings folder: $XDG_CONFIG_HOME, else ~/.config.
    static std::string SettingsFolder();

  private:
    std::vector<std::string> ReadLines() const;

    std::string path_;
    // The file's lines, read once when it is opened; a handler holds the file
    // only while it runs, and its own writes update them.
    std::vector<std::string> lines_;
};
