#pragma once
// Every text value of the print job holds at most 255 characters; a longer
// result is cut. All cutting goes through here.
#include <string>
#include <string_view>

constexpr std::size_t MaxTextLength = 255;

inline std::string ShortText(std::string_view text) {
    return std::string(text.substr(0, MaxTextLength));
}

// Upper case of letters a to z only, same length and positions.
inline std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}
