/*
 * Checks ProfileFile against settings files that the SettingsFolder fixture writes byte for byte.
 * Each test writes the bytes with WriteIni and opens them with a new ProfileFile, usually by the
 * bare name, which resolves inside the settings folder. It then checks what ReadString,
 * ReadInteger or ReadBool return, or the exact bytes ReadIni sees after a WriteString. Reads
 * ignore the case of section and key names and fall back to the caller's default. A write changes
 * one line and keeps every other byte; oversized files and folders that cannot be made raise
 * PlatformError.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/base/errors.h"
#include "platform/base/ini_file.h"
#include "tests/support/settings_fixture.h"

TEST(ProfileFile, ReadsWithTheOldProfileRules) {
    SettingsFolder folder;
    folder.WriteIni("[Setup]\r\nKey=  spaced value  \r\nq=\"quoted\"\r\nlong=" +
                    std::string(300, 'x') + "\r\n[other]\r\nkey=other\r\nno equals sign\r\n");
    const ProfileFile ini("THEQOR16.INI");
    EXPECT_EQ(ini.Path(), folder.IniPath()) << "a bare name lives in the settings folder";
    // Both names are looked up in another case than the one stored ("[Setup]", "Key"), and the
    // spaces around the value are dropped.
    EXPECT_EQ(ini.ReadString("SETUP", "key", "d"), "spaced value");
    // The surrounding double quotes are not part of the value.
    EXPECT_EQ(ini.ReadString("setup", "Q", "d"), "quoted");
    // The 300-character value reads back as its first 255 characters.
    EXPECT_EQ(ini.ReadString("setup", "long", "d"), std::string(255, 'x'));
    EXPECT_EQ(ini.ReadString("other", "key", "d"), "other");
    // A missing section and a missing key both give the default, "d".
    EXPECT_EQ(ini.ReadString("missing", "key", "d"), "d");
    EXPECT_EQ(ini.ReadString("setup", "missing", "d"), "d");
}

TEST(ProfileFile, ReadsIntegersInDecimalAndHexadecimal) {
    SettingsFolder folder;
    // Only a value that is wholly a number counts: "12a", an empty value, a bare "$" or "0x" and
    // words all give the default 7. Hexadecimal takes a "$" or "0x" prefix in either case, so
    // "$ff" is 255 and "0X1a" is 1*16 + 10 = 26. $7FFFFFFFFFFFFFFF still reads, while
    // 0x8000000000000000, one more, gives the default.
    const std::pair<const char*, long> cases[] = {
        {"0", 0},
        {"1", 1},
        {"-3", -3},
        {"$ff", 255},
        {"$FF", 255},
        {"0x10", 16},
        {"0X1a", 26},
        {"12a", 7},
        {"", 7},
        {"0x", 7},
        {"$", 7},
        {"one", 7},
        // Too large for any integer: no number, so the default.
        {"$FFFFFFFFFFFFFFFF", 7},
        {"0x8000000000000000", 7},
        {"9999999999999999999", 7},
        {"$7FFFFFFFFFFFFFFF", 0x7FFFFFFFFFFFFFFF},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        folder.WriteIni(std::string("[s]\nv=") + text + "\n");
        EXPECT_EQ(ProfileFile("THEQOR16.INI").ReadInteger("s", "v", 7), expected);
    }
}

TEST(ProfileFile, WritesKeepEveryOtherLine) {
    struct Case {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* after;
    };
    // `before` is the file's bytes, or no file at all when null, and `after` is the bytes expected
    // once "1" is written. In "added after the section's last entry", DFM=1 goes right after
    // box=1, ahead of the blank line before [b]. A replaced key takes the call's spelling ("dfm =
    // 0" becomes "DFM=1"). A new section follows a blank line, and a last line that had no line
    // end gets one.
    const Case cases[] = {
        {"new file", nullptr, "setup", "DFM", "[setup]\nDFM=1\n"},
        {"replaced in place, spelling of the call", "[SETUP]\ndfm = 0\nbox=1\n", "setup", "DFM",
         "[SETUP]\nDFM=1\nbox=1\n"},
        {"added after the section's last entry", "[a]\nx=1\n\n[setup]\nbox=1\n\n[b]\ny=2\n",
         "setup", "DFM", "[a]\nx=1\n\n[setup]\nbox=1\nDFM=1\n\n[b]\ny=2\n"},
        {"new section at the end", "; comment\n[a]\nx=1", "setup", "DFM",
         "; comment\n[a]\nx=1\n\n[setup]\nDFM=1\n"},
        {"CR LF lines keep their line ends", "[setup]\r\nDFM=0\r\n", "setup", "DFM",
         "[setup]\r\nDFM=1\r\n"},
        {"new lines end like the file's first line", "[a]\r\nx=1\r\n", "setup", "DFM",
         "[a]\r\nx=1\r\n\r\n[setup]\r\nDFM=1\r\n"},
        {"a last line without a line end gets the file's", "[setup]\r\nbox=1", "setup", "DFM",
         "[setup]\r\nbox=1\r\nDFM=1\r\n"},
        {"lines ended by CR alone", "[setup]\rbox=1\rDFM=0\r", "setup", "DFM",
         "[setup]\rbox=1\rDFM=1\r"},
        {"a blank line after a CR does not join it", "[a]\nx=1\r", "setup", "DFM",
         "[a]\nx=1\r\r[setup]\nDFM=1\n"},
        {"a new key ends like the line before it", "[setup]\rbox=1\r\n\n[b]\r", "setup", "DFM",
         "[setup]\rbox=1\r\nDFM=1\r\n\n[b]\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder folder;
        if (c.before)
            folder.WriteIni(c.before);
        ProfileFile("THEQOR16.INI").WriteString(c.section, c.key, "1");
        EXPECT_EQ(folder.ReadIni(), c.after);
    }
}

TEST(ProfileFile, AWriteKeepsEveryOtherLineByteForByte) {
    // Line ends of every kind, a CR CR LF among them, blanks, a comment, NUL
    // bytes and text that is no setting.
    const std::string other = std::string("; kept\r\n[setup]\r\nbox = 1 \r\r\nline=v\r\r\n") +
                              "\n\r\n  \t \r[Directory]\nHelp=/h\r\n" + std::string("x\0y", 3) +
                              "\r\nno equals sign";
    SettingsFolder folder;
    folder.WriteIni(other);
    ProfileFile ini("THEQOR16.INI");
    EXPECT_EQ(ini.ReadString("setup", "line", "d"), "v")
        << "CR CR LF ends a line, then an empty one";
    // The spaces around the key and after "1" are dropped before the value is read as true.
    EXPECT_EQ(ini.ReadBool("setup", "box", false), true);
    ini.WriteString("setup", "DFM", "1");
    // The new key goes after the section's last line that is not blank,
    // "line=v", and ends with its CR, before the empty line that CR LF ends.
    EXPECT_EQ(folder.ReadIni(),
              "; kept\r\n[setup]\r\nbox = 1 \r\r\nline=v\rDFM=1\r\r\n"
              "\n\r\n  \t \r[Directory]\nHelp=/h\r\n" +
                  std::string("x\0y", 3) + "\r\nno equals sign");
    const ProfileFile again("THEQOR16.INI");
    EXPECT_EQ(again.ReadString("setup", "line", "d"), "v") << "the same before and after a write";
    EXPECT_EQ(again.ReadString("setup", "DFM", "d"), "1");
    EXPECT_EQ(again.ReadString("Directory", "Help", "d"), "/h");
}

TEST(ProfileFile, AFileLargerThanAnySettingsFileReadsAsEmptyAndIsNeverWritten) {
    struct Case {
        const char* name;
        long long size;
        bool read;
    };
    // MaxFileSize bytes are still read. One byte more and the file reads as empty, so DFM falls
    // back to false, and a write raises PlatformError instead of replacing the file.
    const Case cases[] = {
        {"at the limit", ProfileFile::MaxFileSize, true},
        {"one byte more", ProfileFile::MaxFileSize + 1, false},
        {"2 GB without a line break", 2LL << 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder folder;
        folder.WriteIni("[setup]\nDFM=1\n");
        {
            // The rest is a hole: the file takes no room on the disk.
            QFile file(QString::fromStdString(folder.IniPath()));
            // resize keeps the written setting at the front and pads the file with zero bytes up
            // to c.size.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(c.size));
        }
        ProfileFile ini("THEQOR16.INI");
        EXPECT_EQ(ini.ReadBool("setup", "DFM", false), c.read);
        // Only the oversized cases go on to try a write.
        if (c.read)
            continue;
        try {
            ini.WriteString("setup", "box", "1");
            FAIL() << "no error raised";
        } catch (const PlatformError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + folder.IniPath());
        }
        const QFileInfo after(QString::fromStdString(folder.IniPath()));
        // The size staying at c.size shows that the failed write neither cut nor rewrote the file.
        EXPECT_EQ(after.size(), c.size) << "the file is not written over";
    }
}

TEST(ProfileFile, AFolderThatCannotBeMadeRaisesUnableToWrite) {
    QTemporaryDir dir;
    // A plain file stands where the path needs a folder, so the folder "sub" beneath it cannot be
    // made. The error names the full path of the file that was asked for.
    const std::string blocker = dir.path().toStdString() + "/file";
    {
        QFile f(QString::fromStdString(blocker));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ProfileFile ini(blocker + "/sub/THEQOR16.INI");
    try {
        ini.WriteString("setup", "DFM", "1");
        FAIL() << "no error raised";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + blocker + "/sub/THEQOR16.INI");
    }
}
