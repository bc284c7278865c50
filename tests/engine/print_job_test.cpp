/*
 * Checks the two stores the print job uses. `LineBuffer` splits raw bytes into lines at CR, LF or
 * CR LF, and holds each line at full length through load, append and replace. `WorkList` keeps
 * entries in order, keeps duplicates and cuts entries to 255 characters.
 */
#include <gtest/gtest.h>

#include "engine/print_job.h"

TEST(LineBuffer, LoadSplitsAtEveryLineBreakAndDropsTheEmptyLastLine) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A break at the very end adds no empty line, but blank lines before it are kept. "\n\r" is
    // two breaks, not one pair.
    const Case cases[] = {
        {"empty", "", {}},
        {"one line no break", "a", {"a"}},
        {"final break not a line", "a\r\nb\r\n", {"a", "b"}},
        {"CR, LF and CR LF mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"blank lines kept", "\n\nx\n\n", {"", "", "x", ""}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"only a break", "\r\n", {""}},
        {"NUL bytes are characters", std::string("a\0b", 3), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineBuffer buffer;
        buffer.LoadFromBytes(c.bytes);
        ASSERT_EQ(buffer.Count(), static_cast<int>(c.lines.size()));
        for (int i = 0; i < buffer.Count(); ++i)
            EXPECT_EQ(buffer.Line(i), c.lines[i]);
    }
}

TEST(LineBuffer, LinesAreHeldWholeHoweverLong) {
    LineBuffer buffer;
    buffer.LoadFromBytes(std::string(70000, 'x') + "\r\n" + std::string(255, 'y'));
    EXPECT_EQ(buffer.Line(0), std::string(70000, 'x'));
    EXPECT_EQ(buffer.Line(1), std::string(255, 'y'));
    buffer.Append(std::string(256, 'z'));
    // Replacing index 1 leaves the appended line at index 2 in place.
    buffer.Replace(1, std::string(400, 'w'));
    EXPECT_EQ(buffer.Line(2), std::string(256, 'z'));
    EXPECT_EQ(buffer.Line(1), std::string(400, 'w'));
    EXPECT_EQ(buffer.Count(), 3);
    buffer.Clear();
    EXPECT_EQ(buffer.Count(), 0);
    // A load replaces whatever was there.
    buffer.Append("left over");
    // Loading clears the line that was appended first, leaving just the two loaded lines.
    buffer.LoadFromBytes("a\rb");
    EXPECT_EQ(buffer.Count(), 2);
    EXPECT_EQ(buffer.Line(1), "b");
}

TEST(WorkList, KeepsOrderAndDuplicatesAndCutsEntries) {
    WorkList list;
    list.Add("b");
    list.Add("a");
    list.Add("b");
    // A 260-character entry is stored as its first 255 characters.
    list.Add(std::string(260, 'c'));
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"b", "a", "b", std::string(255, 'c')}));
    list.Clear();
    EXPECT_TRUE(list.Empty());
}
