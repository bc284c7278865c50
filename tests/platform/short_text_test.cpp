// Texts are UTF-8 and cut at 255 characters, never inside a character.
#include <gtest/gtest.h>

#include "platform/base/short_text.h"

namespace {

TEST(ShortText, CountsAndCutsCharactersNotBytes) {
    const std::string e = "\xC3\xA9";              // é, two bytes
    const std::string zhong = "\xE4\xB8\xAD";      // 中, three bytes
    const std::string smile = "\xF0\x9F\x98\x80";  // four bytes
    struct Case {
        const char* name;
        std::string text;
        std::size_t characters;
        std::string cut;
    };
    // 100 repeats of characters of 1, 2 and 3 bytes make 300 characters in 600 bytes. Cutting at
    // 255 characters keeps 85 whole repeats, 85 * 6 = 510 bytes.
    std::string mixed;
    for (int i = 0; i < 100; ++i)
        mixed += "a" + e + zhong;
    // The last case puts a four-byte character 255th, so the cut keeps all four of its bytes and
    // drops only the "y". The two-byte case cuts 256 characters, 512 bytes, to 510 bytes.
    const Case cases[] = {
        {"empty", "", 0, ""},
        {"ASCII under the limit", "abc", 3, "abc"},
        {"ASCII over the limit", std::string(300, 'x'), 300, std::string(255, 'x')},
        {"two-byte characters",
         [&] {
             std::string t;
             for (int i = 0; i < 256; ++i)
                 t += e;
             return t;
         }(),
         256,
         [&] {
             std::string t;
             for (int i = 0; i < 255; ++i)
                 t += e;
             return t;
         }()},
        {"mixed widths", mixed, 300, mixed.substr(0, 85 * (1 + 2 + 3))},
        {"a four-byte character at the cut", std::string(254, 'x') + smile + "y", 256,
         std::string(254, 'x') + smile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CharacterCount(c.text), c.characters);
        EXPECT_EQ(ShortText(c.text), c.cut);
    }
    // FirstCharacters and LastCharacters count characters as well: three of "a", é, 中, "b" span
    // six bytes from the front and six from the back. Asking for more characters than there are
    // gives the text whole.
    EXPECT_EQ(FirstCharacters("a" + e + zhong + "b", 3), "a" + e + zhong);
    EXPECT_EQ(LastCharacters("a" + e + zhong + "b", 3), e + zhong + "b");
    EXPECT_EQ(LastCharacters("ab", 3), "ab");
}

}  // namespace
