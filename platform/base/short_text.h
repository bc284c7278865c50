#pragma once
// Every text value of the print job holds at most 255 characters; a longer
// result is cut. All cutting goes through here. Texts are UTF-8: a character
// is one code point, and a cut never splits one.
#include <string>
#include <string_view>

constexpr std::size_t MaxTextLength = 255;

// Bytes of the UTF-8 character that starts at `offset` (1 for a stray byte).
inline std::size_t CharacterBytes(std::string_view text, std::size_t offset) {
    std::size_t end = offset + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80 &&
           end - offset < 4)
        ++end;
    return end - offset;
}

inline std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += CharacterBytes(text, at))
        ++count;
    return count;
}

// The first `count` characters of the text.
inline std::string_view FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (; at < text.size() && count > 0; --count)
        at += CharacterBytes(text, at);
    return text.substr(0, at);
}

// The last `count` characters of the text.
inline std::string_view LastCharacters(std::string_view text, std::size_t count) {
    const std::size_t total = CharacterCount(text);
    return total <= count ? text : text.substr(FirstCharacters(text, total - count).size());
}

inline std::string ShortText(std::string_view text) {
    return std::string(FirstCharacters(text, MaxTextLength));
}

// Upper case of letters a to z only, same length and positions.
inline std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}
