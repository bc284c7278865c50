/*
 * Decides whether a form file is already text by its first word. IsTextForm drops a UTF-8 byte
 * order mark and skips white space, takes the run of letters, digits and underscores that follows,
 * and compares it with each opener word, folding only ASCII capitals to lower case.
 */
#include "platform/forms/text_form_check.h"

#include <array>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool SameLetters(std::string_view word, std::string_view lower) {
    if (word.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

}  // namespace

bool IsTextForm(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    std::size_t start = 0;
    while (start < bytes.size() && IsBlank(bytes[start]))
        ++start;
    std::size_t end = start;
    while (end < bytes.size() && IsWordChar(bytes[end]))
        ++end;
    // Empty input, or input that starts with any other character, gives an empty word that matches
    // no opener; "objects" fails on its size.
    const std::string_view word = bytes.substr(start, end - start);
    constexpr std::array<std::string_view, 3> Openers = {"object", "inherited", "inline"};
    for (const std::string_view opener : Openers)
        if (SameLetters(word, opener))
            return true;
    return false;
}
