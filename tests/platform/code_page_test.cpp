// The legacy code pages against the published Windows tables: the names a
// user may give, the rows 0x80..0x9F, the unassigned bytes, and text of the
// double-byte pages.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include "platform/base/code_page.h"
#include "platform/base/source_encoding.h"

namespace {

// Chooses a code page for one test and Windows-1252 again after it.
class CodePageTest : public ::testing::Test {
  protected:
    void TearDown() override { SetLegacyCodePage(""); }
};

// One byte decoded alone.
char32_t CodeOfByte(int byte) {
    const std::string text = LegacyToUtf8(std::string(1, static_cast<char>(byte)));
    const QList<uint> codes = QString::fromStdString(text).toUcs4();
    return codes.size() == 1 ? codes.front() : 0xFFFFFFFF;
}

TEST_F(CodePageTest, KnowsTheNamesUsersGive) {
    struct Case {
        const char* name;
        bool known;
    };
    const std::vector<Case> cases = {
        {"1251", true},         {"cp1251", true},    {"windows-1251", true},
        {"Windows-1251", true}, {"936", true},       {"gbk", true},
        {"932", true},          {"shift_jis", true}, {"949", true},
        {"950", true},          {"1250", true},      {"1253", true},
        {"1254", true},         {"1257", true},      {"koi8-r", true},
        {"CP866", true},        {"1252", true},      {"utf-8", false},
        {"utf-16", false},      {"1234", false},     {"no-such-page", false},
        {"cp", false},          {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodePageConverterName(c.name).has_value(), c.known);
        EXPECT_EQ(SetLegacyCodePage(c.name), c.known || std::string(c.name).empty());
    }
}

TEST_F(CodePageTest, AnUnknownNameKeepsTheChosenPage) {
    ASSERT_TRUE(SetLegacyCodePage("1251"));
    EXPECT_FALSE(SetLegacyCodePage("no-such-page"));
    EXPECT_EQ(LegacyToUtf8("\xC0"), "\xD0\x90");  // А
}

// 0x80..0x9F as the published tables give them; 0 where a byte is unassigned,
// which then reads as its own code point.
TEST_F(CodePageTest, HighControlRowsFollowThePublishedTables) {
    struct Case {
        const char* page;
        std::vector<char32_t> row;
    };
    const std::vector<Case> cases = {
        {"1251",
         {0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
          0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
          0x2013, 0x2014, 0,      0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F}},
        {"1250",
         {0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160,
          0x2039, 0x015A, 0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
          0x2013, 0x2014, 0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetLegacyCodePage(c.page));
        for (int b = 0x80; b <= 0x9F; ++b) {
            SCOPED_TRACE(std::string(c.page) + " byte " + std::to_string(b));
            const char32_t published = c.row[b - 0x80];
            EXPECT_EQ(CodeOfByte(b), published != 0 ? published : static_cast<char32_t>(b));
        }
    }
}

// The converters fill some holes with replacement or private-use characters
// (their best-fit tables); here every hole reads as its own code point.
TEST_F(CodePageTest, UnassignedBytesReadAsTheirOwnCodePoints) {
    struct Case {
        const char* page;
        std::vector<int> unassigned;
    };
    const std::vector<Case> cases = {
        {"1253",
         {0x81, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xAA,
          0xD2, 0xFF}},
        {"1257", {0x81, 0x83, 0x88, 0x8A, 0x8C, 0x90, 0x98, 0x9A, 0x9C, 0x9F, 0xA1, 0xA5}},
        {"874", {0x81, 0x86, 0x90, 0x98, 0x9F, 0xDB, 0xDC, 0xDD, 0xDE, 0xFC, 0xFD, 0xFE, 0xFF}},
        {"932", {0x80, 0xA0, 0xFD, 0xFE, 0xFF}},
        {"936", {0xFF}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetLegacyCodePage(c.page));
        for (const int b : c.unassigned) {
            SCOPED_TRACE(std::string(c.page) + " byte " + std::to_string(b));
            EXPECT_EQ(CodeOfByte(b), static_cast<char32_t>(b));
        }
    }
}

TEST_F(CodePageTest, DecodesTextOfEachPage) {
    struct Case {
        const char* page;
        std::string bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"1251", "{ \xCC\xEE\xE4\xF3\xEB\xFC \xF3\xF7\xB8\xF2\xE0 }", "{ Модуль учёта }"},
        {"koi8-r", "\xED\xCF\xC4\xD5\xCC\xD8", "Модуль"},
        {"1250", "\xAF\xF3\xB3w", "Żółw"},
        {"1253", "\xC5\xEB\xEB\xE7\xED\xE9\xEA\xDC", "Ελληνικά"},
        {"936", "\xBF\xCD\xBB\xA7\xB1\xE0\xBA\xC5", "客户编号"},
        {"gbk", "x := '\xBF\xCD\xBB\xA7';", "x := '客户';"},
        {"936", "\x80", "€"},
        {"932", "\x93\xFA\x96\x7B\x8C\xEA", "日本語"},
        {"932", "\xB1\xB2", "ｱｲ"},  // single-byte katakana
        {"949", "\xC7\xD1\xB1\xB9\xBE\xEE", "한국어"},
        {"950", "\xA4\xA4\xA4\xE5", "中文"},
        // A lead byte with no trail, or with one that makes no character,
        // reads alone; the byte after it is not lost.
        {"936", "a\xBF", "a\xC2\xBF"},
        {"936",
         "\xBF\x0A"
         "b",
         "\xC2\xBF\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + ": " + c.text);
        ASSERT_TRUE(SetLegacyCodePage(c.page));
        EXPECT_EQ(LegacyToUtf8(c.bytes), c.text);
    }
}

TEST_F(CodePageTest, Utf8IsStillToldFirst) {
    ASSERT_TRUE(SetLegacyCodePage("1251"));
    EXPECT_EQ(DecodeSourceText("\xD0\x9C\xD0\xBE"), "Мо");
    EXPECT_EQ(DecodeSourceText("\xCC\xEE"), "Мо");
    ASSERT_TRUE(SetLegacyCodePage(""));
    EXPECT_EQ(DecodeSourceText("\xCC\xEE"), "Ìî");
    EXPECT_EQ(LegacyCodePageName(), "windows-1252");
}

}  // namespace
