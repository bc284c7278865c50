// The binary form reader: real forms against the text the form designer wrote,
// every value type and object prefix on small built forms, and damaged input.
#include "platform/forms/form_conversion.h"

#include <atomic>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "tests/support/form_bytes.h"

#if defined(__SANITIZE_ADDRESS__)
// Declared here so the allocation test can register callbacks with the address sanitizer's
// runtime. It is compiled only when that sanitizer is on, so other builds never refer to the
// symbol.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

namespace {

// The stored forms and their expected text are read from the source tree, so QOR_SOURCE_DIR must
// be defined at build time. The trailing slash lets callers append bare file names.
const std::string DataDir = std::string(QOR_SOURCE_DIR) + "/tests/data/forms/";

// Reads in binary mode so CR LF pairs and bytes above 127 reach the converter unchanged. A file
// that cannot be opened records a failure naming the path, and the function then returns an empty
// string instead of stopping the test.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    // The empty braces make a default-constructed end iterator, so the string takes everything up
    // to end of file.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Drops every CR so the comparison with stored text does not depend on how the checkout translated
// line ends; the CR LF rule is checked separately on the raw output.
std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// "02 FE 41" -> the three bytes; the tables read like the dumps of real files.
std::string Hex(std::string_view text) {
    // Blanks are skipped one at a time and every other position consumes exactly two characters,
    // so "02FE41" and "02 FE 41" give the same bytes. Tables must therefore hold only pairs of hex
    // digits, optionally separated by blanks.
    std::string bytes;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // stoi in base 16 turns the pair into 0 to 255, and the cast keeps the bit pattern, so
        // "FE" becomes the byte 0xFE even where char is signed.
        bytes += static_cast<char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16));
        i += 2;
    }
    return bytes;
}

// A property record is its name followed directly by the caller's value bytes, type byte first;
// nothing closes it here, because BareForm closes the property list.
std::string Property(std::string_view name, std::string_view value) {
    return Short(name) + std::string(value);
}

// A bare stream: root TForm1 "Form1" with these properties and children.
std::string BareForm(std::string_view properties, std::string_view children = "") {
    // The bytes run signature, class name, object name, properties, a zero byte ending the
    // properties, children, and a zero byte ending the children. So BareForm("") is a root with
    // neither.
    return "TPF0" + Short("TForm1") + Short("Form1") + std::string(properties) + '\0' +
           std::string(children) + '\0';
}

std::string Repeat(std::string_view part, std::size_t count) {
    std::string text;
    // Reserves the final size up front, because the nesting and size tests repeat short parts up
    // to a million times.
    text.reserve(part.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += part;
    return text;
}

// The hex digits of 0x00, 0x01, ... for count bytes.
std::string Counting(std::size_t count) {
    // Byte i is i taken through the char cast, so the values wrap after 0xFF; the tables here use
    // at most 64 bytes.
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

// Writes two upper-case digits per index, high nibble first, matching Counting byte for byte. For
// example, i = 26 has nibbles 1 and 10 and gives "1A". Only the low eight bits of i count, so it
// wraps the same way Counting does.
std::string CountingHex(std::size_t count) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += Digits[(i >> 4) & 0xF];
        text += Digits[i & 0xF];
    }
    return text;
}

// Accepts exactly two outcomes for damaged input: text that ends with the root's closing end line,
// or a StreamError. Text that stops short returns false, and any other exception escapes and fails
// the calling test.
bool ConvertsOrRaisesStreamError(const std::string& bytes) {
    try {
        const std::string text = ConvertFormBytesToText(bytes);
        return text.ends_with("end\r\n");
    } catch (const StreamError&) {
        return true;
    }
}

// Compares the whole conversion of three stored forms with text saved from the designer, ignoring
// CR, and then checks the CR LF rule on the raw output.
TEST(FormConversion, RealFormsGiveTheDesignersText) {
    for (const char* name : {"ConfirmReplace", "Commands", "MainSDI"}) {
        SCOPED_TRACE(name);
        std::ifstream in(DataDir + name + ".dfm", std::ios::binary);
        ASSERT_TRUE(in);
        std::ostringstream out;
        // The stream overload is used here, while most other tests use the string overload, so
        // both entry points are exercised.
        ConvertFormToText(in, out);
        const std::string text = out.str();
        EXPECT_EQ(WithoutCarriageReturns(text),
                  WithoutCarriageReturns(ReadFile(DataDir + name + ".expected.txt")));
        // Every line ends with CR LF, the last one included.
        std::size_t lines = 0;
        // Every LF must have a CR right before it. A LF at position 0 also fails, because i > 0 is
        // tested first.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\n')
                continue;
            ++lines;
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
        }
        // Requiring more than ten lines rules out an empty or trivial output that would pass the
        // CR LF scan with nothing to check.
        EXPECT_GT(lines, 10u);
        EXPECT_TRUE(text.ends_with("end\r\n"));
    }
}

// Finds the first Glyph.Data block and collects its lines up to the one holding the closing brace.
// It then checks the layout: six blanks of indent, 64 hex digits on every full line, and a shorter
// but non-empty last line ending in the brace.
TEST(FormConversion, GlyphDataIsWrittenAsHexLinesClosedOnTheLastOne) {
    const std::string text = ConvertFormBytesToText(ReadFile(DataDir + "GLYPHBTN.DFM"));
    const std::string opening = "    Glyph.Data = {\r\n";
    const std::size_t start = text.find(opening);
    ASSERT_NE(start, std::string::npos) << text;

    std::vector<std::string> lines;
    std::istringstream rest(text.substr(start + opening.size()));
    // getline splits on LF only, so each line keeps its CR. The CR is asserted and then dropped
    // before the contents are examined.
    for (std::string line; std::getline(rest, line);) {
        ASSERT_TRUE(line.ends_with('\r'));
        line.pop_back();
        lines.push_back(line);
        if (line.find('}') != std::string::npos)
            break;
    }
    // Two or more lines mean the data did not fit on one line, so both the full-line rule and the
    // last-line rule get exercised.
    ASSERT_GE(lines.size(), 2u);
    std::string hex;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const bool last = i + 1 == lines.size();
        // substr(6) skips the indent. The indent is compared separately on the next line, so a
        // misplaced digit and a wrong indent fail on their own.
        std::string digits = lines[i].substr(6);
        EXPECT_EQ(lines[i].substr(0, 6), "      ");
        if (last) {
            ASSERT_TRUE(digits.ends_with('}'));
            digits.pop_back();
            // 64 digits are 32 bytes, so the last line holds 1 to 32 bytes. A last line with only
            // the brace would fail the non-empty check.
            EXPECT_LE(digits.size(), 64u);
            EXPECT_GT(digits.size(), 0u);
        } else {
            EXPECT_EQ(digits.size(), 64u);
        }
        EXPECT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos) << digits;
        hex += digits;
    }
    // The glyph is a size-prefixed bitmap: the size counts what follows it.
    ASSERT_GE(hex.size(), 12u);
    // The first four bytes are a little-endian size. The loop starts at byte 3, the most
    // significant, and shifts each earlier byte in, so the digits "10000000" give 16. The size
    // plus its own four bytes must equal all the bytes on the lines, which proves nothing was lost
    // or added at the line breaks.
    std::uint32_t size = 0;
    for (int i = 3; i >= 0; --i)
        size =
            size << 8 | static_cast<std::uint32_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    EXPECT_EQ(size + 4, hex.size() / 2);
    // The 12 digits asserted above cover the four size bytes and the two bytes read here, so both
    // substr calls stay in range.
    EXPECT_EQ(hex.substr(8, 4), "424D");  // "BM"
    // The block ends the property; the next line is the button's next property.
    const std::size_t after = text.find("}\r\n", start);
    // after is the first "}\r\n" from the block's start, which is the closing line collected
    // above. 18 is the length of the expected property line with its CR LF.
    EXPECT_EQ(text.substr(after + 3, 18), "    Spacing = 15\r\n");
}

// A stored damaged file must raise StreamError from the stream overload, not produce text or throw
// some other exception.
TEST(FormConversion, DamagedFormRaisesStreamError) {
    std::ifstream in(DataDir + "damaged.dfm", std::ios::binary);
    ASSERT_TRUE(in);
    std::ostringstream out;
    EXPECT_THROW(ConvertFormToText(in, out), StreamError);
}

// The complete file built in the format notes, header and all.
TEST(FormConversion, ExampleFormOfTheFormatNotes) {
    // The table holds the header and then the TPF0 stream. Because the expected text below is the
    // whole output, any difference in header handling, value rendering, child prefix or collection
    // layout fails this one comparison.
    const std::string bytes =
        Hex("ff 0a 00 54 46 4f 52 4d 31 00 30 10 2f 01 00 00"
            "54 50 46 30"
            "06 54 46 6f 72 6d 31 05 46 6f 72 6d 31"
            "04 4c 65 66 74 02 08"
            "05 57 69 64 74 68 03 2c 01"
            "03 54 61 67 04 a0 86 01 00"
            "07 43 61 70 74 69 6f 6e 06 04 49 74 27 73"
            "0a 46 6f 6e 74 2e 53 74 79 6c 65 0b"
            "06 66 73 42 6f 6c 64 08 66 73 49 74 61 6c 69 63 00"
            "07 56 69 73 69 62 6c 65 08"
            "07 4f 6e 43 6c 69 63 6b 07 09 46 6f 72 6d 43 6c 69 63 6b"
            "04 48 69 6e 74 06 04 41 0d 0a 42"
            "04 5a 6f 6f 6d 05 00 00 00 00 00 00 00 80 ff 3f"
            "05 52 61 74 69 6f 0f 00 00 00 3f"
            "05 50 72 69 63 65 10 f0 76 33 01 00 00 00 00"
            "04 57 68 65 6e 11 00 00 00 00 60 8c e2 40"
            "03 42 69 67 13 00 f2 05 2a 01 00 00 00"
            "05 54 69 74 6c 65 12 02 00 00 00 8b 5b 53 4f"
            "04 43 6f 70 79 14 02 00 00 00 c2 a9"
            "04 4c 69 6e 6b 0d"
            "04 44 61 74 61 0a 03 00 00 00 01 02 03"
            "0d 4c 69 6e 65 73 2e 53 74 72 69 6e 67 73 01"
            "06 01 61 06 00 00"
            "00"
            "f2 02 01 0a 54 53 74 61 74 75 73 42 61 72 03 42 61 72"
            "06 50 61 6e 65 6c 73 0e"
            "01 05 57 69 64 74 68 02 32 00"
            "01 00"
            "00"
            "00 00"
            "00");
    // Properties sit two blanks under their object's line, a child object adds two more, and
    // collection items add another level. Each closing end is indented like its object's line.
    const std::string expected =
        "object Form1: TForm1\r\n"
        "  Left = 8\r\n"
        "  Width = 300\r\n"
        "  Tag = 100000\r\n"
        "  Caption = 'It'#39's'\r\n"
        "  Font.Style = [fsBold, fsItalic]\r\n"
        "  Visible = False\r\n"
        "  OnClick = FormClick\r\n"
        "  Hint = 'A'#13#10'B'\r\n"
        "  Zoom = 1\r\n"
        "  Ratio = 0.5s\r\n"
        "  Price = 20150000c\r\n"
        "  When = 37987d\r\n"
        "  Big = 5000000000\r\n"
        "  Title = #23435#20307\r\n"
        "  Copy = #169\r\n"
        "  Link = nil\r\n"
        "  Data = {010203}\r\n"
        "  Lines.Strings = (\r\n"
        "    'a'\r\n"
        "    '')\r\n"
        "  object Bar: TStatusBar [1]\r\n"
        "    Panels = <\r\n"
        "      item\r\n"
        "        Width = 50\r\n"
        "      end\r\n"
        "      item\r\n"
        "      end>\r\n"
        "  end\r\n"
        "end\r\n";
    // Compared in one piece, so an extra or missing CR LF anywhere shows up as a difference.
    EXPECT_EQ(ConvertFormBytesToText(bytes), expected);
}

// One row of the value table: a label for the failure trace, the encoded value starting with its
// type byte, and the text expected after "P = ".
struct ValueCase {
    const char* what;
    std::string bytes;  // type byte and payload
    std::string text;   // as it stands after "P = "
};

TEST(FormConversion, ValuesOfEveryType) {
    // One string serves as both the 300-character payload and the expected text of the long-string
    // row, which requires the characters to appear as a single quoted run.
    const std::string x300(300, 'x');
    // Printable runs of strings are quoted and other characters become # codes. Bytes above 127 in
    // single-byte strings stay raw, wide and UTF-8 strings are decoded to code points, and invalid
    // UTF-8 becomes #65533. Binary data of up to 31 bytes stays on the property line; from 32
    // bytes it starts on a new line, with 32 bytes per line.
    const ValueCase cases[] = {
        {"Int8", Hex("02 08"), "8"},
        {"Int8 negative", Hex("02 80"), "-128"},
        {"Int16", Hex("03 2C 01"), "300"},
        {"Int16 negative", Hex("03 00 80"), "-32768"},
        {"Int32", Hex("04 A0 86 01 00"), "100000"},
        {"Int32 negative", Hex("04 00 00 00 80"), "-2147483648"},
        {"Int64", Hex("13 00 F2 05 2A 01 00 00 00"), "5000000000"},
        {"Int64 negative", Hex("13 00 00 00 00 00 00 00 80"), "-9223372036854775808"},
        {"UInt64", Hex("16 FF FF FF FF FF FF FF FF"), "18446744073709551615"},
        {"False", Hex("08"), "False"},
        {"True", Hex("09"), "True"},
        {"nil", Hex("0D"), "nil"},
        {"ident", Hex("07") + Short("clBtnFace"), "clBtnFace"},
        {"ident that looks like a keyword", Hex("07") + Short("True"), "True"},
        {"dotted ident", Hex("07") + Short("Form2.Table1"), "Form2.Table1"},

        {"extended 1", Hex("05 00 00 00 00 00 00 00 80 FF 3F"), "1"},
        {"extended 10", Hex("05 00 00 00 00 00 00 00 A0 02 40"), "10"},
        {"extended 1000", Hex("05 00 00 00 00 00 00 00 FA 08 40"), "1000"},
        {"extended -2.5", Hex("05 00 00 00 00 00 00 00 A0 00 C0"), "-2.5"},
        {"extended 0.1", Hex("05 CD CC CC CC CC CC CC CC FB 3F"), "0.1"},
        {"extended 35482.7155978009", Hex("05 7C F4 DF 6A 31 B7 9A 8A 0E 40"), "35482.7155978009"},
        {"extended 15 integer digits", Hex("05 00 C0 FF 9F 31 A9 5F E3 30 40"), "999999999999999"},
        {"extended 1E15", Hex("05 00 00 00 A0 31 A9 5F E3 30 40"), "1E15"},
        {"extended 0.0001", Hex("05 2C 65 19 E2 58 17 B7 D1 F1 3F"), "0.0001"},
        {"extended 1E-5", Hex("05 23 84 47 1B 47 AC C5 A7 EE 3F"), "1E-5"},
        {"extended zero", Hex("05 00 00 00 00 00 00 00 00 00 00"), "0"},
        {"extended negative zero", Hex("05 00 00 00 00 00 00 00 00 00 80"), "0"},
        {"extended largest", Hex("05 FF FF FF FF FF FF FF FF FE 7F"), "1.18973149535723E4932"},
        {"extended smallest denormal", Hex("05 01 00 00 00 00 00 00 00 00 00"),
         "3.64519953188247E-4951"},
        {"extended negative infinity", Hex("05 00 00 00 00 00 00 00 80 FF FF"), "-INF"},
        {"extended NaN", Hex("05 00 00 00 00 00 00 00 C0 FF 7F"), "NAN"},

        {"single 0.5", Hex("0F 00 00 00 3F"), "0.5s"},
        {"single 0", Hex("0F 00 00 00 00"), "0s"},
        {"single 0.1", Hex("0F CD CC CC 3D"), "0.100000001490116s"},
        {"single 1E-4", Hex("0F 17 B7 D1 38"), "9.99999974737875E-5s"},
        {"single 1E30", Hex("0F CA F2 49 71"), "1.00000001504747E30s"},
        {"currency", Hex("10 F0 76 33 01 00 00 00 00"), "20150000c"},
        {"currency 0", Hex("10 00 00 00 00 00 00 00 00"), "0c"},
        {"currency negative", Hex("10 FF FF FF FF FF FF FF FF"), "-1c"},
        {"date", Hex("11 00 00 00 00 60 8C E2 40"), "37987d"},
        {"date with time", Hex("11 FF 5B 2D E6 56 53 E1 40"), "35482.7155978009d"},
        {"double", Hex("15 00 00 00 40 E1 7A 84 3F"), "0.00999999977648258"},

        {"string", Hex("06") + Short("MS Sans Serif"), "'MS Sans Serif'"},
        {"empty string", Hex("06 00"), "''"},
        {"apostrophe", Hex("06") + Short("It's"), "'It'#39's'"},
        {"only apostrophes", Hex("06") + Short("''"), "#39#39"},
        {"line break", Hex("06") + Short("A\r\nB"), "'A'#13#10'B'"},
        {"control characters at both ends", Hex("06") + Short("\tA\t"), "#9'A'#9"},
        {"DEL", Hex("06") + Short("a\x7F"), "'a'#127"},
        {"8-bit characters stay raw", Hex("06") + Short("N\xE9vtelen \xA9"), "'N\xE9vtelen \xA9'"},
        {"long string", Hex("0C") + UInt32(3) + "abc", "'abc'"},
        {"long string is never split", Hex("0C") + UInt32(300) + x300, "'" + x300 + "'"},
        {"wide string", Hex("12 02 00 00 00 8B 5B 53 4F"), "#23435#20307"},
        {"wide string ASCII", Hex("12 04 00 00 00 41 00 27 00 E9 00 0A 00"), "'A'#39#233#10"},
        {"wide surrogate pair", Hex("12 02 00 00 00 3D D8 00 DE"), "#128512"},
        {"wide lone surrogate", Hex("12 02 00 00 00 3D D8 41 00"), "#55357'A'"},
        {"wide empty", Hex("12 00 00 00 00"), "''"},
        {"UTF-8", Hex("14 02 00 00 00 C2 A9"), "#169"},
        {"UTF-8 mixed", Hex("14 05 00 00 00 61 C3 A9 62 0A"), "'a'#233'b'#10"},
        {"UTF-8 four bytes", Hex("14 04 00 00 00 F0 9F 98 80"), "#128512"},
        {"UTF-8 broken sequence", Hex("14 02 00 00 00 C3 41"), "#65533'A'"},
        {"UTF-8 overlong", Hex("14 02 00 00 00 C0 AF"), "#65533#65533"},
        {"UTF-8 cut off", Hex("14 02 00 00 00 41 E2"), "'A'#65533"},

        {"empty set", Hex("0B 00"), "[]"},
        {"set", Hex("0B") + Short("fsBold") + Short("fsItalic") + Hex("00"), "[fsBold, fsItalic]"},
        {"empty list", Hex("01 00"), "()"},
        {"list of strings", Hex("01 06 01 61 06 00 00"), "(\r\n    'a'\r\n    '')"},
        {"list of integers", Hex("01 03 27 03 03 7C 01 00"), "(\r\n    807\r\n    380)"},
        {"nested list", Hex("01 02 05 01 02 06 00 00"), "(\r\n    5\r\n    (\r\n      6))"},
        {"empty collection", Hex("0E 00"), "<>"},
        {"collection", Hex("0E 01") + Short("Width") + Hex("02 32 00 01 00 00"),
         "<\r\n    item\r\n      Width = 50\r\n    end\r\n    item\r\n    end>"},
        {"collection item with order", Hex("0E 02 03 01 00 00"), "<\r\n    item [3]\r\n    end>"},
        {"collection in collection", Hex("0E 01") + Short("Sub") + Hex("0E 01 00 00 00 00"),
         "<\r\n    item\r\n      Sub = <\r\n        item\r\n        end>\r\n    end>"},

        {"binary empty", Hex("0A 00 00 00 00"), "{}"},
        {"binary 31 bytes", Hex("0A") + UInt32(31) + Counting(31), "{" + CountingHex(31) + "}"},
        {"binary 32 bytes", Hex("0A") + UInt32(32) + Counting(32),
         "{\r\n    " + CountingHex(32) + "}"},
        {"binary 33 bytes", Hex("0A") + UInt32(33) + Counting(33),
         "{\r\n    " + CountingHex(32) + "\r\n    20}"},
        {"binary 64 bytes", Hex("0A") + UInt32(64) + Counting(64),
         "{\r\n    " + CountingHex(32) + "\r\n    " + CountingHex(64).substr(64) + "}"},
        {"binary in a list", Hex("01 0A") + UInt32(32) + Counting(32) + Hex("00"),
         "(\r\n    {\r\n      " + CountingHex(32) + "})"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row becomes the only property of a bare root, so the expected text is always the
        // object line, one property line and the closing end.
        const std::string text = ConvertFormBytesToText(BareForm(Property("P", c.bytes)));
        // Multi-line values such as lists and collections carry their own indent inside c.text.
        // The first level is four blanks, because the property itself sits at two.
        EXPECT_EQ(text, "object Form1: TForm1\r\n  P = " + c.text + "\r\nend\r\n");
    }
}

// A label and the bytes of a value that must be refused.
struct BrokenCase {
    const char* what;
    std::string bytes;
};

// Each value is followed by a complete end of the form, so a reader that
// glossed over the fault would go on to convert the rest.
TEST(FormConversion, MalformedValuesRaiseStreamError) {
    // None of these rows is cut short. Each is followed by the ends BareForm adds, so the throw
    // can only come from the value's own bytes.
    const BrokenCase cases[] = {
        {"null as a value", Hex("00")},
        {"unknown type 23", Hex("17 00 00 00 00")},
        {"unknown type FF", Hex("FF")},
        {"collection item without its list marker", Hex("0E 06 01 41 00")},
        {"collection order that is no integer", Hex("0E 06 01 41 01 00 00")},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(ConvertFormBytesToText(BareForm(Property("P", c.bytes))), StreamError);
    }
}

// The data ends inside the value itself.
TEST(FormConversion, CutOffValuesRaiseStreamError) {
    // Here nothing follows the value, so the reader must notice the end inside the value and
    // throw, not read past it or stop quietly.
    const BrokenCase cases[] = {
        {"Int16", Hex("03 01")},
        {"Int64", Hex("13 01 02 03 04 05 06 07")},
        {"extended", Hex("05 00 00 00 00 00 00 00 80 FF")},
        {"string longer than the data", Hex("06 10 41 42")},
        {"long string length", Hex("0C 03 00")},
        {"wide string counts characters, not bytes", Hex("12 02 00 00 00 41 00 42")},
        {"binary", Hex("0A 04 00 00 00 01 02 03")},
        {"list never closed", Hex("01 02 01 02 02")},
        {"set never closed", Hex("0B") + Short("fsBold")},
        {"collection item never closed", Hex("0E 01") + Short("Width") + Hex("02 32")},
        {"type byte missing", ""},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Built by hand without BareForm so no closing zero bytes follow the value. With them, the
        // Int16 row "03 01" would take the next zero and read as a complete Int16 of 1.
        const std::string cut = "TPF0" + Short("TForm1") + Short("Form1") + Property("P", c.bytes);
        EXPECT_THROW(ConvertFormBytesToText(cut), StreamError);
    }
}

TEST(FormConversion, ObjectPrefixesAndNames) {
    const std::string label = Short("TLabel");
    // child holds one complete child object, including the zero bytes that end its properties and
    // its children.
    struct Case {
        const char* what;
        std::string child;  // bytes of one child object of Form1
        const char* line;   // its object line
    };
    // The prefixes change only the object line. F1 makes it inherited, F4 inline, F2 adds a
    // position in brackets that is read as an integer value, and F3 is inherited with a position.
    // F5 prints as inline. An unnamed object prints its class alone.
    const Case cases[] = {
        {"plain", label + Short("Label1") + Hex("00 00"), "object Label1: TLabel"},
        {"unnamed", label + Hex("00 00 00"), "object TLabel"},
        {"inherited", Hex("F1") + label + Short("Label1") + Hex("00 00"),
         "inherited Label1: TLabel"},
        {"child position", Hex("F2 02 01") + label + Short("Label2") + Hex("00 00"),
         "object Label2: TLabel [1]"},
        {"child position as Int16", Hex("F2 03 2C 01") + label + Short("Label2") + Hex("00 00"),
         "object Label2: TLabel [300]"},
        {"inline", Hex("F4") + Short("TFrame1") + Short("Frame1") + Hex("00 00"),
         "inline Frame1: TFrame1"},
        {"inherited with position", Hex("F3 02 00") + label + Short("Label1") + Hex("00 00"),
         "inherited Label1: TLabel [0]"},
        {"inherited and inline", Hex("F5") + Short("TFrame1") + Short("Frame1") + Hex("00 00"),
         "inline Frame1: TFrame1"},
        {"unnamed with position", Hex("F2 02 04") + label + Hex("00 00 00"), "object TLabel [4]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With no properties, the child follows the root's empty property list directly, so the
        // child's line is the second line of the text.
        const std::string text = ConvertFormBytesToText(BareForm("", c.child));
        EXPECT_EQ(text,
                  std::string("object Form1: TForm1\r\n  ") + c.line + "\r\n  end\r\nend\r\n");
    }

    // The inherited prefix is honoured on the root as well, where the object line has no indent.
    const std::string inheritedRoot =
        "TPF0" + Hex("F1") + Short("TForm2") + Short("Form2") + Hex("00 00");
    EXPECT_EQ(ConvertFormBytesToText(inheritedRoot), "inherited Form2: TForm2\r\nend\r\n");
}

TEST(FormConversion, NestedObjectsIndentTwoBlanksPerLevel) {
    // Panel1 holds Button1. The three trailing zeros end Button1's properties, Button1's children
    // and Panel1's children, and BareForm's last zero ends the root's children.
    const std::string panel = Short("TPanel") + Short("Panel1") + Property("Left", Hex("02 01")) +
                              Hex("00") + Short("TButton") + Short("Button1") +
                              Property("Top", Hex("02 02")) + Hex("00 00 00");
    EXPECT_EQ(ConvertFormBytesToText(BareForm(Property("Tag", Hex("02 00")), panel)),
              "object Form1: TForm1\r\n"
              "  Tag = 0\r\n"
              "  object Panel1: TPanel\r\n"
              "    Left = 1\r\n"
              "    object Button1: TButton\r\n"
              "      Top = 2\r\n"
              "    end\r\n"
              "  end\r\n"
              "end\r\n");
}

TEST(FormConversion, BrokenObjectsRaiseStreamError) {
    const std::string label = Short("TLabel");
    const std::string cases[] = {
        Hex("F2 06 01 41") + label + Hex("00 00 00"),  // position that is no integer
        Hex("F1 00 00 00 00"),                         // prefix without a class name
        label + Short("Label1") + Hex("00"),           // children never closed
    };
    for (const std::string& child : cases) {
        SCOPED_TRACE(::testing::PrintToString(child));
        // Each child sits in an otherwise valid root, so the throw must come from the child.
        EXPECT_THROW(ConvertFormBytesToText(BareForm("", child)), StreamError);
    }
}

// One bare stream is presented with and without headers and with various kinds of damage. Rows
// marked to convert must give exactly the same three lines; the others must raise StreamError.
TEST(FormConversion, FileKindsAndHeaders) {
    const std::string stream = BareForm(Property("Tag", Hex("02 07")));
    // The stream's byte count, used to build headers by hand and to make sizes one too large or
    // one too small.
    const auto size = static_cast<std::uint32_t>(stream.size());
    const std::string text = "object Form1: TForm1\r\n  Tag = 7\r\nend\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        bool converts;
    };
    // Bytes after a complete stream are ignored with or without a header. A header size that
    // disagrees with the stream fails in either direction, and so do a resource of another type,
    // text forms and a lower-case signature.
    const Case cases[] = {
        {"resource header", WithHeader(stream), true},
        {"bare stream", stream, true},
        {"resource name as an ordinal", Hex("FF 0A 00 FF 01 00 30 10") + UInt32(size) + stream,
         true},
        {"trailing bytes after the stream", WithHeader(stream) + "unrelated text\r\n", true},
        {"trailing bytes after a bare stream", stream + std::string(40, 'x'), true},
        {"size larger than the stream", WithHeader(stream, "TFORM1", size + 1), false},
        {"size that cuts the root object", WithHeader(stream, "TFORM1", size - 1), false},
        {"icon resource", Hex("FF 03 00 FF 01 00 10 10") + UInt32(size) + stream, false},
        {"header without a stream signature", WithHeader("TPF1" + stream.substr(4)), false},
        {"header cut off", Hex("FF 0A 00 54 46 4F"), false},
        {"header alone", Hex("FF"), false},
        {"text form", "object Form1: TForm1\r\n  Tag = 7\r\nend\r\n", false},
        {"inherited text form", "inherited Form1: TForm1\r\nend\r\n", false},
        {"garbage", "\x01\x02garbage\xF0", false},
        {"empty input", "", false},
        {"signature only", "TPF0", false},
        {"lower-case signature", "tpf0" + stream.substr(4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.converts) {
            EXPECT_EQ(ConvertFormBytesToText(c.bytes), text);
        } else {
            EXPECT_THROW(ConvertFormBytesToText(c.bytes), StreamError);
        }
    }
}

TEST(FormConversion, EveryCutOfARealFormRaisesStreamError) {
    const std::string file = ReadFile(DataDir + "Commands.dfm");
    // Taking the file from its first TPF0 drops the header, so the second loop relies on the
    // reader's own end checks.
    const std::string stream = file.substr(file.find("TPF0"));
    ASSERT_NO_THROW(ConvertFormBytesToText(stream));
    // Every proper prefix, from empty up to one byte short, must throw; the full length is left
    // out because it converts.
    for (std::size_t length = 0; length < file.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_THROW(ConvertFormBytesToText(file.substr(0, length)), StreamError);
    }
    // Without the header the size check cannot help: the reader itself meets the end.
    for (std::size_t length = 0; length < stream.size(); ++length) {
        // The length in the trace names the failing cut among thousands of iterations.
        SCOPED_TRACE(length);
        EXPECT_THROW(ConvertFormBytesToText(stream.substr(0, length)), StreamError);
    }
}

// Each byte of two real files is damaged three ways: low bit flipped, high bit flipped, or all
// bits flipped. Each result must convert to complete text or raise StreamError.
TEST(FormConversion, FlippedBytesConvertOrRaiseStreamError) {
    for (const char* name : {"Commands.dfm", "GLYPHBTN.DFM"}) {
        const std::string file = ReadFile(DataDir + name);
        for (std::size_t at = 0; at < file.size(); ++at) {
            for (const int mask : {0x01, 0x80, 0xFF}) {
                // A fresh copy each time keeps exactly one damaged byte per conversion.
                std::string damaged = file;
                damaged[at] = static_cast<char>(damaged[at] ^ mask);
                // ASSERT stops at the first bad case, since three damages per byte of two files
                // would otherwise flood the log.
                ASSERT_TRUE(ConvertsOrRaisesStreamError(damaged))
                    << name << " byte " << at << " ^ " << mask;
            }
        }
    }
}

TEST(FormConversion, DeepNestingRaisesStreamError) {
    const std::size_t deep = 100000;
    // Opens 100000 lists and closes every one, so the form is well formed apart from its depth;
    // the throw has to come from the depth.
    const std::string lists = Property("P", Repeat(Hex("01"), deep) + Repeat(Hex("00"), deep));
    // Each level is a collection whose first item holds a property P that is again a collection,
    // down to an empty one.
    const std::string collections =
        Property("P", Repeat(Hex("0E 01") + Short("P"), deep) + Hex("0E 00"));
    // Each repetition is a TPanel with an empty name and no properties. Its children are never
    // closed, so each next panel becomes the child of the one before.
    const std::string objects = Repeat(Short("TPanel") + Hex("00 00"), deep);
    EXPECT_THROW(ConvertFormBytesToText(BareForm(lists)), StreamError);
    EXPECT_THROW(ConvertFormBytesToText(BareForm(collections)), StreamError);
    EXPECT_THROW(ConvertFormBytesToText(BareForm("", objects)), StreamError);

    // Moderate nesting is a form, not an attack.
    const std::size_t fine = 200;
    // Two hundred levels must still convert, and the last line closes them all with one
    // parenthesis each before the root's end line.
    const std::string text = ConvertFormBytesToText(
        BareForm(Property("P", Repeat(Hex("01"), fine) + Repeat(Hex("00"), fine))));
    EXPECT_TRUE(text.ends_with(std::string(fine, ')') + "\r\nend\r\n"));
}

#if defined(__SANITIZE_ADDRESS__)
// Set only around the conversion under test, so allocations made by setup and by gtest are not
// recorded.
std::atomic<bool> watchingAllocations{false};
std::atomic<std::size_t> largestAllocation{0};

// Runs for every allocation while the hooks are installed and keeps the largest size seen.
// compare_exchange_weak reloads seen when another thread raised the maximum, and the loop ends
// once the stored value is at least size.
void RecordAllocation(const volatile void*, size_t size) {
    if (!watchingAllocations)
        return;
    std::size_t seen = largestAllocation;
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
}

// Frees are not measured, but registering the hooks takes both callbacks.
void IgnoreFree(const volatile void*) {}
#endif

// Each value declares a length far larger than the bytes that follow it. The reader must notice
// the shortfall and throw before reserving memory for the declared size.
TEST(FormConversion, HugeLengthsRaiseStreamErrorWithoutAllocating) {
    const std::string cases[] = {
        Hex("0A FF FF FF FF 00 01"),  // binary
        Hex("0C FF FF FF FF 41 42"),  // long string
        Hex("12 FF FF FF 7F 41 00"),  // wide string: 2^32 bytes
        Hex("12 FF FF FF FF 41 00"),  // wide string: a count whose byte size needs 33 bits
        Hex("14 FF FF FF FF C2 A9"),  // UTF-8 string
    };
#if defined(__SANITIZE_ADDRESS__)
    // The function-local static installs the hooks once per process even if the test repeats; a
    // zero return means the runtime refused them.
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(RecordAllocation, IgnoreFree) != 0;
    ASSERT_TRUE(installed);
#endif
    for (const std::string& value : cases) {
        SCOPED_TRACE(::testing::PrintToString(value));
        const std::string form = WithHeader(BareForm(Property("P", value)));
#if defined(__SANITIZE_ADDRESS__)
        // Reset for each case, so a large allocation is charged to the case that made it.
        largestAllocation = 0;
        watchingAllocations = true;
#endif
        EXPECT_THROW(ConvertFormBytesToText(form), StreamError);
#if defined(__SANITIZE_ADDRESS__)
        watchingAllocations = false;
        // An allocation of a megabyte or more while converting a form of a few dozen bytes would
        // mean a buffer was sized from the declared length.
        EXPECT_LT(largestAllocation.load(), 1u << 20);
#endif
    }
}

// An input that never ends.
class EndlessBuffer : public std::streambuf {
  protected:
    // Each refill hands out the same 4096 bytes again, so the stream never reaches end of file:
    // the signature followed by zeros, repeated forever.
    int_type underflow() override {
        setg(block_, block_, block_ + sizeof block_);
        return traits_type::to_int_type(block_[0]);
    }

  private:
    // Only the first four bytes are given; the rest are zero-initialised.
    char block_[4096] = {'T', 'P', 'F', '0'};
};

TEST(FormConversion, EndlessInputRaisesStreamError) {
    EndlessBuffer buffer;
    std::istream in(&buffer);
    std::ostringstream out;
    // The conversion must end with StreamError even though the input never runs out.
    EXPECT_THROW(ConvertFormToText(in, out), StreamError);
    // Nothing may be written before the failure.
    EXPECT_TRUE(out.str().empty());
}

// Takes any amount of text and only counts it.
class CountingSink : public std::streambuf {
  public:
    // Characters accepted so far, through single puts and bulk writes alike.
    std::size_t Count() const { return count_; }

  protected:
    // Counts one character. not_eof makes even an EOF argument report success, so the stream never
    // turns bad.
    int_type overflow(int_type c) override {
        ++count_;
        return traits_type::not_eof(c);
    }
    // Accepts each bulk write whole, so the count equals everything the stream was handed.
    std::streamsize xsputn(const char*, std::streamsize n) override {
        count_ += static_cast<std::size_t>(n);
        return n;
    }

  private:
    std::size_t count_ = 0;
};

TEST(FormConversion, TextFarLargerThanItsFormIsRefused) {
    // Every False deep inside nested lists costs one byte of form and a line
    // of some 400 blanks of text: a form of a megabyte would write 400 MB.
    const std::size_t depth = 200;
    const std::size_t values = 1u << 20;
    std::istringstream in(BareForm(Property(
        "P", Repeat(Hex("01"), depth) + Repeat(Hex("08"), values) + Repeat(Hex("00"), depth))));
    CountingSink sink;
    std::ostream out(&sink);
    EXPECT_THROW(ConvertFormToText(in, out), StreamError);
    // The whole text would be about 2^20 values times 400 blanks. The bound 1048576 × 200 × 2 =
    // 419430400 is near that, so staying under it shows the conversion stopped early.
    EXPECT_LT(sink.Count(), values * depth * 2) << "the conversion stopped before the end";
}

TEST(FormConversion, TheTextIsBoundByAMultipleOfTheFormsSize) {
    // Falses in lists nested 40 deep: some 90 characters of text for each byte
    // of form. Neither conversion writes more than 16 times the form's size.
    const std::size_t depth = 40;
    const std::string form = BareForm(Property(
        "P", Repeat(Hex("01"), depth) + Repeat(Hex("08"), 20000) + Repeat(Hex("00"), depth)));
    // Sixteen times the form plus 64 KiB of slack. At some 90 characters per byte, the 20000
    // values at depth 40 would write roughly 1.8 million characters, far above the bound, so both
    // conversions must stop and throw.
    const std::size_t bound = 16 * form.size() + (64u << 10);
    {
        std::istringstream in(form);
        CountingSink sink;
        std::ostream out(&sink);
        EXPECT_THROW(ConvertFormToText(in, out), StreamError);
        EXPECT_LE(sink.Count(), bound);
    }
    {
        std::istringstream in(form);
        CountingSink sink;
        std::ostream out(&sink);
        // The 64 MiB printing limit is far above the bound, so the refusal must come from the size
        // ratio, not from the printing cut-off.
        EXPECT_THROW(ConvertFormToPrintableText(in, out, 64u << 20), StreamError);
        EXPECT_LE(sink.Count(), bound);
    }
    // The same values less deep fit, and convert whole.
    const std::string shallow = BareForm(
        Property("P", Repeat(Hex("01"), 2) + Repeat(Hex("08"), 20000) + Repeat(Hex("00"), 2)));
    // At depth 2 the text is still more than four times the form but within the ratio, so it
    // converts.
    const std::string text = ConvertFormBytesToText(shallow);
    EXPECT_GT(text.size(), 4 * shallow.size());
    std::istringstream in(shallow);
    std::ostringstream printable;
    // A form that converts whole is expected to return false here, and its text must match the
    // plain conversion exactly.
    EXPECT_FALSE(ConvertFormToPrintableText(in, printable, 64u << 20));
    EXPECT_EQ(printable.str(), text);
}

// Returns whatever the printing conversion wrote and ignores its return value; a StreamError
// passes through to the caller.
std::string PrintableText(const std::string& form, std::size_t printable) {
    std::istringstream in(form);
    std::ostringstream out;
    ConvertFormToPrintableText(in, out, printable);
    return out.str();
}

TEST(FormConversion, ForPrintingTheTextStopsOncePastWhatCanBePrinted) {
    // 12000 one-character strings make a text longer than 32759 characters, so every limit in the
    // table up to 32758 falls inside it.
    const std::string form = WithHeader(BareForm(
        Property("Lines.Strings", Hex("01") + Repeat(Hex("06 01 41"), 12000) + Hex("00"))));
    const std::string whole = ConvertFormBytesToText(form);
    ASSERT_GT(whole.size(), 32759u);
    // For a limit n the output is the first n + 1 characters. substr clamps at the end, so limits
    // of size - 1 and above give the whole text.
    const std::size_t printables[] = {
        0, 1, 100, 32758, whole.size() - 2, whole.size() - 1, whole.size(), whole.size() + 100};
    for (const std::size_t printable : printables) {
        SCOPED_TRACE(printable);
        // One character more than can be printed, so that the load refuses it.
        EXPECT_EQ(PrintableText(form, printable), whole.substr(0, printable + 1));
    }
}

TEST(FormConversion, ForPrintingDamagePastWhatCanBePrintedIsNotReached) {
    // A bare stream cut off inside its last value.
    const std::string whole =
        BareForm(Property("Lines.Strings", Hex("01") + Repeat(Hex("06 01 41"), 100) + Hex("00")));
    // Dropping four bytes removes the last string's character and the three closing zero bytes.
    const std::string cut = whole.substr(0, whole.size() - 4);
    // With a limit of 50, the conversion stops after 51 characters, before it reaches the cut, so
    // it returns text and no error.
    EXPECT_EQ(PrintableText(cut, 50), ConvertFormBytesToText(whole).substr(0, 51));
    // This limit is beyond the whole text, so the cut is reached and raises.
    EXPECT_THROW(PrintableText(cut, 32758), StreamError);
}

TEST(FormConversion, ForPrintingAHugeFormWritesNoMoreThanCanBePrinted) {
    // 8 MB of picture data would be 17 MB of text.
    std::istringstream in(WithHeader(BareForm(
        Property("Picture.Data", Hex("0A") + UInt32(8u << 20) + std::string(8u << 20, 'x')))));
    CountingSink sink;
    std::ostream out(&sink);
    // The 8 MiB payload would give far more text, but output stops one character past the limit of
    // 32758.
    ConvertFormToPrintableText(in, out, 32758);
    EXPECT_EQ(sink.Count(), 32759u);
}

TEST(FormConversion, FailedWriteRaisesStreamError) {
    std::istringstream in(BareForm(Property("Tag", Hex("02 07"))));
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    // A stream already in a bad state stands for a failing write; the converter must notice it and
    // throw.
    EXPECT_THROW(ConvertFormToText(in, out), StreamError);
}

}  // namespace

namespace {

// What failed, for the line that names the form: not a form at all, or
// where a form stops making sense.
std::string ReasonOf(const std::string& bytes) {
    // Returns the reason of the StreamError, or "converted" when nothing was thrown, so a wrongly
    // accepted input shows up in the comparison.
    try {
        ConvertFormBytesToText(bytes);
    } catch (const StreamError& error) {
        return error.Reason();
    }
    return "converted";
}

TEST(FormConversion, ErrorsSayWhatFailed) {
    const std::string file = ReadFile(DataDir + "Commands.dfm");
    // streamAt is the header length, so a cut 40 bytes into the stream is reported at its offset
    // in the whole file.
    const std::size_t streamAt = file.find("TPF0");
    const std::string stream = file.substr(streamAt);
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
    };
    // Inputs that are not forms share one reason, except empty input, which says so. A form cut
    // after its header names the exact byte offset.
    const std::vector<Case> cases = {
        {"an empty file", "", "not a form file (it is empty)"},
        {"a unit", "unit A;\r\ninterface\r\n", "not a form file"},
        {"a cut resource header", file.substr(0, 3), "not a form file"},
        {"a resource of another type", std::string("\xFF\x0E\x00", 3) + file.substr(3),
         "not a form file"},
        {"a form cut behind its header", file.substr(0, streamAt + 40),
         "damaged at byte " + std::to_string(streamAt + 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReasonOf(c.bytes), c.reason);
    }
    // A bare stream cut short is damaged where its reader met the end.
    for (const std::size_t length : {std::size_t{10}, stream.size() / 2, stream.size() - 1}) {
        SCOPED_TRACE(length);
        // For bare streams only a range is required: the reported byte must lie between the end of
        // the four-byte signature and the cut length.
        const std::string reason = ReasonOf(stream.substr(0, length));
        ASSERT_TRUE(reason.starts_with("damaged at byte ")) << reason;
        // substr(16) skips the 16 characters of "damaged at byte ".
        EXPECT_LE(std::stoul(reason.substr(16)), length);
        EXPECT_GE(std::stoul(reason.substr(16)), 4u);
    }
}

}  // namespace
