/*
 * Checks the small writers of PDF syntax by calling each directly and comparing its text: numbers
 * rounded to a given count of decimals, scaled integers, indirect references, four-digit hex,
 * escaped names, text strings and dates with their offset from UTC.
 */
#include "platform/pdf/pdf_syntax.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

TEST(PdfSyntax, NumbersAreWrittenAsShortAsTheyGo) {
    struct Case {
        double value;
        int decimals;
        const char* written;
    };
    // Numbers drop trailing zeros and a needless point. -0.0004 rounds to zero at three decimals
    // and is written "0" with no minus sign, while -0.0006 rounds to -0.001. 0.05 at one decimal
    // rounds up to 0.1.
    const Case cases[] = {
        {0, 3, "0"},
        {12, 3, "12"},
        {12.5, 3, "12.5"},
        {-3, 3, "-3"},
        {0.25, 3, "0.25"},
        {-0.0004, 3, "0"},
        {-0.0006, 3, "-0.001"},
        {0.05, 1, "0.1"},
        {1.0625, 6, "1.0625"},
        {0.000001, 6, "0.000001"},
        {-1234567.891, 2, "-1234567.89"},
        {842, 0, "842"},
        {0.015625, 6, "0.015625"},
        {100.001, 3, "100.001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        std::string out;
        AppendNumber(out, c.value, c.decimals);
        EXPECT_EQ(out, c.written);
    }
    // AppendScaled reads an integer as a count of tenths, thousandths and so on: -61 with 1
    // decimal is -6.1, and 1005 with 3 is 1.005. Each append adds text with no separator, hence
    // the spaces put in between.
    std::string out;
    AppendScaled(out, -61, 1);
    out += ' ';
    AppendScaled(out, 1005, 3);
    out += ' ';
    AppendReference(out, 12);
    out += ' ';
    AppendHex16(out, 0xD83D);
    EXPECT_EQ(out, "-6.1 1.005 12 0 R D83D");
}

TEST(PdfSyntax, NamesAndTextStrings) {
    EXPECT_EQ(PdfName("ABCDEF+LiberationSerif-Bold"), "/ABCDEF+LiberationSerif-Bold");
    // Space, slash, parentheses and the hash sign itself become # plus two hex digits. The two
    // bytes of a UTF-8 character are escaped one by one.
    EXPECT_EQ(PdfName("A B/(x)#"), "/A#20B#2F#28x#29#23");
    EXPECT_EQ(PdfName("\xC3\xA9"), "/#C3#A9");
    EXPECT_EQ(PdfTextString("qor-print 2.0"), "(qor-print 2.0)");
    EXPECT_EQ(PdfTextString("a(b)\\c"), "(a\\(b\\)\\\\c)");
    // Anything beyond plain printable ASCII, a tab included, turns the whole string into hex
    // UTF-16 behind FEFF. A character above U+FFFF takes a surrogate pair. Plain ASCII stays
    // literal, with parentheses and backslashes escaped.
    EXPECT_EQ(PdfTextString(QString::fromUtf8("Ü")), "<FEFF00DC>");
    EXPECT_EQ(PdfTextString("tab\there"), "<FEFF00740061006200090068006500720065>");
    EXPECT_EQ(PdfTextString(QString::fromUtf8("\xF0\x9F\x98\x80")), "<FEFFD83DDE00>");
}

TEST(PdfSyntax, DatesCarryTheirOffsetFromUtc) {
    const QDate day(2026, 12, 13);
    const QTime time(4, 58, 32);
    EXPECT_EQ(PdfDate(QDateTime(day, time, QTimeZone::utc())), "(D:20261213045832Z)");
    // UTC is written Z. Other zones are written as a sign, hours and minutes between apostrophes,
    // so 3600 + 1800 seconds gives +01'30'.
    EXPECT_EQ(PdfDate(QDateTime(day, time, QTimeZone(3600 + 1800))), "(D:20261213045832+01'30')");
    EXPECT_EQ(PdfDate(QDateTime(day, time, QTimeZone(-5 * 3600))), "(D:20261213045832-05'00')");
}

}  // namespace
