#include "platform/base/ini_file.h"

#include <cstdlib>
#include <limits>
#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/base/errors.h"
#include "platform/base/file_names.h"
#include "platform/base/short_text.h"

namespace {

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

bool SameName(std::string_view a, std::string_view b) {
    return UpperAscii(a) == UpperAscii(b);
}

// The section a line opens, or nothing when it opens none.
std::optional<std::string> SectionOf(const std::string& line) {
    const std::string trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != '[')
        return std::nullopt;
    const auto close = trimmed.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    return Trim(std::string_view(trimmed).substr(1, close - 1));
}

// Key and value of a "key=value" line.
std::optional<std::pair<std::string, std::string>> EntryOf(const std::string& line) {
    const auto eq = line.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    std::string value = Trim(std::string_view(line).substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::make_pair(Trim(std::string_view(line).substr(0, eq)), value);
}

// Decimal, or hexadecimal with "$" or "0x" in either case; the whole text must be the number.
std::optional<long> ParseInteger(const std::string& text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    int base = 10;
    if (!digits.empty() && digits.front() == '$') {
        base = 16;
        digits.remove_prefix(1);
    } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty() || digits.size() > 16)
        return std::nullopt;
    long value = 0;
    for (const char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        // A number too large for an integer is no integer: the default applies.
        if (value > (std::numeric_limits<long>::max() - digit) / base)
            return std::nullopt;
        value = value * base + digit;
    }
    return negative ? -value : value;
}

}  // namespace

std::string ProfileFile::SettingsFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config)
        return config;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config";
}

ProfileFile::ProfileFile(const std::string& fileName) {
    const bool bare = fileName.find('/') == std::string::npos;
    path_ = bare ? SettingsFolder() + "/" + fileName : fileName;
    ReadLines();
}

void ProfileFile::ReadLines() {
    const QString path = NameToPath(path_);
    // A pipe would wait for a writer and a device might never end: only a file holds settings.
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    QFile file(path);
    if (info.size() > MaxFileSize || !file.open(QIODevice::ReadOnly)) {
        keepAsItIs_ = true;
        return;
    }
    // One byte past the limit shows a file that grew since its size was taken.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxFileSize) {
        keepAsItIs_ = true;
        return;
    }
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string_view::npos) {
            lines_.push_back({std::string(text.substr(start)), {}});
            break;
        }
        const std::size_t endSize = text.compare(stop, 2, "\r\n") == 0 ? 2 : 1;
        lines_.push_back({std::string(text.substr(start, stop - start)),
                          std::string(text.substr(stop, endSize))});
        start = stop + endSize;
    }
    if (!lines_.empty() && !lines_.front().end.empty())
        newLineEnd_ = lines_.front().end;
}

std::string ProfileFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& fallback) const {
    bool inSection = false;
    for (const Line& line : lines_) {
        if (const auto name = SectionOf(line.text)) {
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto entry = EntryOf(line.text); entry && SameName(entry->first, key))
            return ShortText(entry->second);
    }
    return ShortText(fallback);
}

long ProfileFile::ReadInteger(const std::string& section, const std::string& key,
                              long fallback) const {
    const auto value = ParseInteger(ReadString(section, key, ""));
    return value ? *value : fallback;
}

bool ProfileFile::ReadBool(const std::string& section, const std::string& key,
                           bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void ProfileFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value) {
    if (keepAsItIs_)
        throw PlatformError(FormatMessage("Unable to write to %s", path_));
    std::vector<Line> lines = lines_;
    const Line entry{key + "=" + value, newLineEnd_};
    bool inSection = false;
    std::optional<std::size_t> sectionEnd;  // where a new key of the section goes
    bool written = false;
    for (std::size_t i = 0; i < lines.size() && !written; ++i) {
        if (const auto name = SectionOf(lines[i].text)) {
            inSection = SameName(*name, section);
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (const auto found = EntryOf(lines[i].text); found && SameName(found->first, key)) {
            lines[i].text = entry.text;  // the line keeps its own line end
            written = true;
        } else if (!Trim(lines[i].text).empty()) {
            sectionEnd = i + 1;
        }
    }
    if (!written && sectionEnd) {
        // The entry ends as the line before it does, so that it joins no line
        // after it: a CR, then a blank line ended by LF, would read as one CR LF.
        const std::string before = lines[*sectionEnd - 1].end;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd),
                     {entry.text, before.empty() ? newLineEnd_ : before});
    } else if (!written) {
        // Likewise the blank line before a new section.
        if (!lines.empty() && !Trim(lines.back().text).empty())
            lines.push_back({{}, lines.back().end.empty() ? newLineEnd_ : lines.back().end});
        lines.push_back({"[" + section + "]", newLineEnd_});
        lines.push_back(entry);
    }

    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A last line without a line end that is no longer last gets one.
        const bool last = i + 1 == lines.size();
        text += lines[i].text + (lines[i].end.empty() && !last ? newLineEnd_ : lines[i].end);
    }
    const QString path = NameToPath(path_);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written beside the old file and renamed over it: a failed write leaves the old file whole.
    QSaveFile file(path);
    // Unbuffered, so a short write (a full disk, a size limit) shows at once.
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                    file.write(text.data(), static_cast<qint64>(text.size())) ==
                        static_cast<qint64>(text.size()) &&
                    file.commit();
    if (!ok)
        throw PlatformError(FormatMessage("Unable to write to %s", path_));
    lines_ = std::move(lines);
}

void ProfileFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}
