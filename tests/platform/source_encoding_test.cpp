// How a source file's bytes are read: UTF-8 when marked or valid with a byte
// above 127, else Windows-1252, one byte one character.
#include <gtest/gtest.h>

#include <QString>
#include "platform/base/source_encoding.h"

#include "platform/base/windows1252.h"

namespace {

TEST(SourceEncoding, DecidesByTheMarkOrByValidUtf8WithAHighByte) {
    struct Case {
        const char* name;
        std::string bytes;
        SourceEncoding encoding;
    };
    // The mark decides alone, even when invalid bytes follow it. Without the mark, text is UTF-8
    // only if all of it is valid UTF-8 and at least one byte is above 127, so empty and pure ASCII
    // input count as Windows-1252. Overlong forms, surrogates, values above U+10FFFF and sequences
    // cut short all count as invalid. One bad byte after valid UTF-8 makes the whole text
    // Windows-1252. A mark found later is just valid UTF-8.
    const Case cases[] = {
        {"empty", "", SourceEncoding::Windows1252},
        {"ASCII only", "begin end;", SourceEncoding::Windows1252},
        {"the mark alone", "\xEF\xBB\xBF", SourceEncoding::Utf8},
        {"the mark before ASCII", "\xEF\xBB\xBFunit A;", SourceEncoding::Utf8},
        {"the mark before invalid bytes", "\xEF\xBB\xBF\xE9t\xE9", SourceEncoding::Utf8},
        {"e-acute in UTF-8", "caf\xC3\xA9", SourceEncoding::Utf8},
        {"Cyrillic, Greek, Chinese", "\xD0\x94 \xCE\xB1 \xE4\xB8\xAD", SourceEncoding::Utf8},
        {"a four-byte character", "\xF0\x9F\x98\x80", SourceEncoding::Utf8},
        {"e-acute in Windows-1252", "caf\xE9", SourceEncoding::Windows1252},
        {"a lead byte cut off at the end", "caf\xC3", SourceEncoding::Windows1252},
        {"a stray continuation byte", "a\x80z", SourceEncoding::Windows1252},
        {"an overlong slash", "\xC0\xAF", SourceEncoding::Windows1252},
        {"an overlong three-byte form", "\xE0\x80\xAF", SourceEncoding::Windows1252},
        {"a surrogate", "\xED\xA0\x80", SourceEncoding::Windows1252},
        {"above U+10FFFF", "\xF4\x90\x80\x80", SourceEncoding::Windows1252},
        {"valid UTF-8 then one bad byte", "\xC3\xA9 \xE9", SourceEncoding::Windows1252},
        {"a mark not at the start", "a\xEF\xBB\xBF", SourceEncoding::Utf8},
        {"the mark cut short", "\xEF\xBB", SourceEncoding::Windows1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetectSourceEncoding(c.bytes), c.encoding);
    }
}

TEST(SourceEncoding, DecodesToUtf8WithoutTheMark) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // The result is UTF-8 in every case. A leading mark is dropped, valid UTF-8 is kept as it is,
    // and Windows-1252 is converted byte by byte, so each byte above 127 grows to two or three
    // bytes. The code page's unassigned bytes become the control character of the same number. NUL
    // passes through, which is why these cases are built with an explicit length. Marked text that
    // is not valid keeps its valid sequences and converts each bad byte as Windows-1252.
    const Case cases[] = {
        {"ASCII stays", "x := 1;\r\n", "x := 1;\r\n"},
        {"the mark is dropped", "\xEF\xBB\xBF{ caf\xC3\xA9 }", "{ caf\xC3\xA9 }"},
        {"valid UTF-8 stays", "\xD0\x94\xE4\xB8\xAD", "\xD0\x94\xE4\xB8\xAD"},
        {"Windows-1252 e-acute", "caf\xE9", "caf\xC3\xA9"},
        {"Windows-1252 euro and quotes", "\x80\x93\x94", "\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D"},
        {"holes of the code page stay themselves", "\x81\x8D\x8F\x90\x9D",
         "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"NUL is a character", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"marked but invalid: each bad byte as Windows-1252", "\xEF\xBB\xBF\xC3\xA9\xE9",
         "\xC3\xA9\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeSourceText(c.bytes), c.text);
    }
}

TEST(SourceEncoding, EveryByteOfWindows1252DecodesToOneCharacterAsQtSeesIt) {
    // All 256 byte values in one string. Valid UTF-8 that Qt reads as exactly 256 UTF-16 units
    // shows that each byte became one character below U+10000.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string text = Windows1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(text));
    const QString decoded = QString::fromStdString(text);
    // This stops the test before the loops below index past the end of a shorter string.
    ASSERT_EQ(decoded.size(), 256);
    for (int b = 0; b < 256; ++b) {
        // Outside 0x80 to 0x9F the code page matches Latin-1, so each byte decodes to the code
        // point of the same number.
        if (b < 0x80 || b > 0x9F) {
            EXPECT_EQ(decoded[b].unicode(), b) << "Latin-1 " << b;
        }
    }
    // The code page's own characters, and its holes kept as they are.
    const std::pair<int, char16_t> table[] = {{0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D},
                                              {0x93, 0x201C}, {0x96, 0x2013}, {0x99, 0x2122},
                                              {0x9D, 0x009D}, {0x9E, 0x017E}};
    for (const auto& [byte, code] : table)
        EXPECT_EQ(decoded[byte].unicode(), code) << byte;
    EXPECT_EQ(decoded[0xE9], QChar(0xE9));
    EXPECT_EQ(decoded[0x80], QChar(0x20AC));
    EXPECT_EQ(decoded[0x9F], QChar(0x0178));
}

}  // namespace
