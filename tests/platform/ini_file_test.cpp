#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "platform/errors.h"
#include "platform/ini_file.h"
#include "tests/support/settings_fixture.h"

TEST(ProfileFile, ReadsWithTheOldProfileRules) {
    SettingsFolder folder;
    folder.WriteIni("[Setup]\r\nKey=  spaced value  \r\nq=\"quoted\"\r\nlong=" +
                    std::string(300, 'x') + "\r\n[other]\r\nkey=other\r\nno equals sign\r\n");
    const ProfileFile ini("THEQOR16.INI");
    EXPECT_EQ(ini.Path(), folder.IniPath()) << "a bare name lives in the settings folder";
    EXPECT_EQ(ini.ReadString("SETUP", "key", "d"), "spaced value");
    EXPECT_EQ(ini.ReadString("setup", "Q", "d"), "quoted");
    EXPECT_EQ(ini.ReadString("setup", "long", "d"), std::string(255, 'x'));
    EXPECT_EQ(ini.ReadString("other", "key", "d"), "other");
    EXPECT_EQ(ini.ReadString("missing", "key", "d"), "d");
    EXPECT_EQ(ini.ReadString("setup", "missing", "d"), "d");
}

TEST(ProfileFile, ReadsIntegersInDecimalAndHexadecimal) {
    SettingsFolder folder;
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
    const Case cases[] = {
        {"new file", nullptr, "setup", "DFM", "[setup]\nDFM=1\n"},
        {"replaced in place, spelling of the call", "[SETUP]\ndfm = 0\nbox=1\n", "setup", "DFM",
         "[SETUP]\nDFM=1\nbox=1\n"},
        {"added after the section's last entry", "[a]\nx=1\n\n[setup]\nbox=1\n\n[b]\ny=2\n",
         "setup", "DFM", "[a]\nx=1\n\n[setup]\nbox=1\nDFM=1\n\n[b]\ny=2\n"},
        {"new section at the end", "; comment\n[a]\nx=1", "setup", "DFM",
         "; comment\n[a]\nx=1\n\n[setup]\nDFM=1\n"},
        {"CR LF lines read", "[setup]\r\nDFM=0\r\n", "setup", "DFM", "[setup]\nDFM=1\n"},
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

TEST(ProfileFile, AFolderThatCannotBeMadeRaisesUnableToWrite) {
    QTemporaryDir dir;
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
