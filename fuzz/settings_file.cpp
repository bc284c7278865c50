// The settings file: read it, write one key, read it again. The key written
// reads back as written, every other key reads as before, and every other
// line of the file is kept byte for byte, its line end included. The first
// byte of the input picks the key and its value, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/base/errors.h"
#include "platform/base/ini_file.h"
#include "platform/base/short_text.h"

namespace {

struct Key {
    const char* section;
    const char* key;
};

// The keys the program reads and writes, and one spelt in other letter case.
const Key Keys[] = {
    {"setup", "DFM"}, {"setup", "box"},  {"setup", "line"},     {"setup", "summary"},
    {"setup", "DBS"}, {"setup", "FORM"}, {"Directory", "Help"}, {"SETUP", "dfm"},
};

// What the program writes: options, a help directory in either style; and an
// empty value and one holding "=".
const char* const Values[] = {"0", "1", "/home/user/projects", "C:\\DELPHI\\HELP\\", "", "a=b"};

struct Line {
    std::string text;
    std::string end;
    bool operator==(const Line&) const = default;
};

// Lines ended by CR LF, CR or LF, each with its line end.
std::vector<Line> SplitLines(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t stop = start;
        while (stop < bytes.size() && bytes[stop] != '\r' && bytes[stop] != '\n')
            ++stop;
        std::size_t next = stop;
        if (next < bytes.size())
            next +=
                (bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n') ? 2 : 1;
        lines.push_back({bytes.substr(start, stop - start), bytes.substr(stop, next - stop)});
        start = next;
    }
    return lines;
}

// The key of a "key=value" line, blanks around it dropped, upper-cased.
std::string KeyOfLine(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos)
        return {};
    const std::string key = text.substr(0, eq);
    const auto first = key.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return UpperAscii(key.substr(first, key.find_last_not_of(" \t") - first + 1));
}

// The file after the write is the file before with the key's line replaced
// by the entry (keeping its line end), or with the entry added (with a blank
// line and the section's line when the section is new); a last line without
// a line end may have got one.
void CheckOtherLinesKept(const std::vector<Line>& before, const std::vector<Line>& after,
                         const std::string& section, const std::string& key,
                         const std::string& entry) {
    const auto same = [&](std::size_t b, std::size_t a) {
        return before[b].text == after[a].text &&
               (before[b].end == after[a].end || (b + 1 == before.size() && before[b].end.empty()));
    };
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && same(prefix, prefix))
        ++prefix;
    std::size_t suffix = 0;
    while (prefix + suffix < before.size() && prefix + suffix < after.size() &&
           same(before.size() - 1 - suffix, after.size() - 1 - suffix))
        ++suffix;
    const std::size_t removed = before.size() - prefix - suffix;
    const std::size_t added = after.size() - prefix - suffix;
    if (removed + added == 0)
        return;  // the key held its value already
    FUZZ_CHECK(removed <= 1, "a write changed more than one line");
    if (removed == 1) {
        FUZZ_CHECK(KeyOfLine(before[prefix].text) == UpperAscii(key),
                   "a write replaced a line that is not the key's");
        FUZZ_CHECK(
            added == 1 && after[prefix].text == entry && after[prefix].end == before[prefix].end,
            "a write did not put the entry in place of the key's line");
        return;
    }
    bool entryFound = false;
    for (std::size_t i = prefix; i < prefix + added; ++i) {
        const std::string& text = after[i].text;
        entryFound = entryFound || text == entry;
        FUZZ_CHECK(text == entry || text.empty() || text == "[" + section + "]",
                   "a write added a line that is neither the entry nor its section");
    }
    FUZZ_CHECK(entryFound, "a write left out the entry");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const Key& written = Keys[data[0] % std::size(Keys)];
    const std::string value = Values[(data[0] / std::size(Keys)) % std::size(Values)];
    const std::string before(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string path = FuzzFolder() + "/THEQOR16.INI";
    WriteFuzzFile(path, before);

    ProfileFile ini(path);
    std::vector<std::string> reads;
    for (const Key& key : Keys)
        reads.push_back(ini.ReadString(key.section, key.key, "missing"));
    try {
        ini.WriteString(written.section, written.key, value);
    } catch (const PlatformError&) {
        FUZZ_CHECK(before.size() > static_cast<std::size_t>(ProfileFile::MaxFileSize),
                   "a settings file could not be written");
        FUZZ_CHECK(ReadFuzzFile(path) == before, "a refused write changed the file");
        return 0;
    }
    FUZZ_CHECK(ini.ReadString(written.section, written.key, "missing") == ShortText(value),
               "the written key does not read back from the open file");

    const ProfileFile again(path);
    for (std::size_t i = 0; i < std::size(Keys); ++i) {
        const bool same = UpperAscii(Keys[i].section) == UpperAscii(written.section) &&
                          UpperAscii(Keys[i].key) == UpperAscii(written.key);
        const std::string read = again.ReadString(Keys[i].section, Keys[i].key, "missing");
        FUZZ_CHECK(read == (same ? ShortText(value) : reads[i]),
                   same ? "the written key does not read back" : "another key reads otherwise");
    }
    CheckOtherLinesKept(SplitLines(before), SplitLines(ReadFuzzFile(path)), written.section,
                        written.key, std::string(written.key) + "=" + value);
    return 0;
}
