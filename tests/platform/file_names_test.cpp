// Names written the old way resolve to the file on disk; extensions are
// replaced in the file name part only.
#include <fstream>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/base/file_names.h"
#include "tests/printers/printer_test_support.h"

namespace {

TEST(FileNames, OldStyleNamesResolveToTheFileOnDisk) {
    ScratchFolder folder;
    folder.Write("exact.txt", "x");
    folder.Write("Units/Main.pas", "x");
    folder.Write("Units/Deeper/Inc.INC", "x");

    struct Case {
        std::string name;
        const char* file;  // relative to the folder; null when nothing matches
    };
    const Case cases[] = {
        {"exact.txt", "exact.txt"},
        {"EXACT.TXT", "exact.txt"},
        {"Units/Main.pas", "Units/Main.pas"},
        {"units\\main.PAS", "Units/Main.pas"},
        {".\\UNITS\\deeper\\inc.inc", "Units/Deeper/Inc.INC"},
        {"Units\\Deeper\\..\\main.pas", "Units/Main.pas"},
        {folder.Path("units") + "\\MAIN.pas", "Units/Main.pas"},
        {"", nullptr},
        {"missing.pas", nullptr},
        {"units\\missing.pas", nullptr},
        {"units", nullptr},                // a folder is no file
        {"C:\\units\\main.pas", nullptr},  // a drive letter names no file here
        {"c:exact.txt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> path = ResolveOldStyleName(c.name);
        EXPECT_EQ(FileExists(c.name), c.file != nullptr);
        if (c.file == nullptr) {
            EXPECT_FALSE(path.has_value()) << path->toStdString();
            continue;
        }
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(QFileInfo(*path).canonicalFilePath(),
                  QFileInfo(QString::fromStdString(folder.Path(c.file))).canonicalFilePath());
    }
}

// A name is the file system's own bytes: one that is no UTF-8 (Latin-1, as
// old archives unpack) goes through the program's texts and back unchanged.
TEST(FileNames, NamesThatAreNoUtf8RoundTripAsBytes) {
    const std::string names[] = {
        "plain.pas",
        "caf\xC3\xA9.pas",           // UTF-8
        "\xE9t\xE9.pas",             // Latin-1
        "\xC3(\xA9\xFF\x80.pas",     // broken sequences
        "\xC0\xAF\xE0\x80\x80.pas",  // overlong forms
        "\xED\xA0\x80\xED\xBF\xBF",  // surrogates written as UTF-8
        "\xF4\x90\x80\x80",          // past U+10FFFF
        "\xF0\x9F\x98\x80 \xE9",     // a character beyond U+FFFF, then a stray byte
        "\xC3",                      // cut short
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(::testing::PrintToString(name));
        const QString path = NameToPath(name);
        EXPECT_EQ(PathToName(path), name);
        EXPECT_EQ(NativePath(path).toStdString(), name);
        // A name in UTF-8 is the text Qt makes of it; any other holds no
        // replacement character, so that nothing is lost.
        if (name == names[0] || name == names[1])
            EXPECT_EQ(path, QString::fromUtf8(name.data(), qsizetype(name.size())));
        else
            EXPECT_FALSE(path.contains(QChar(0xFFFD)));
    }
}

// Such a file opens by its name from the command line, from a project that
// spells it in the legacy code page in another letter case, and from Qt's
// dialog, which shows its bad bytes replaced; its folder can be entered.
TEST(FileNames, AFileNamedInLatin1OpensFromEveryWayItIsNamed) {
    ScratchFolder folder;
    const std::string base = folder.Path("");
    const std::string latin1 = "\xE9t\xE9";
    ASSERT_EQ(mkdir((base + "/" + latin1).c_str(), 0755), 0);
    const std::string file = base + "/" + latin1 + "/" + latin1 + ".pas";
    std::ofstream(file, std::ios::binary) << "unit Ete;";

    struct Case {
        std::string name;
        bool found;
    };
    const Case cases[] = {
        {file, true},
        {latin1 + "/" + latin1 + ".pas", true},
        {"\xC3\xA9t\xC3\xA9\\\xC3\x89T\xC3\x89.PAS", true},  // "été\ÉTÉ.PAS" in UTF-8
        {latin1 + "/ete.pas", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.name));
        const std::optional<QString> path = ResolveOldStyleName(c.name);
        ASSERT_EQ(path.has_value(), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(PathToName(*path).substr(PathToName(*path).size() - 7), latin1 + ".pas");
        QFile opened;
        ASSERT_TRUE(OpenFile(opened, *path));
        EXPECT_EQ(opened.readAll().toStdString(), "unit Ete;");
        EXPECT_TRUE(FileAge(c.name).isValid());
    }
    const QString shown = QFile::decodeName(QByteArray::fromStdString(file));
    EXPECT_FALSE(QFileInfo::exists(shown)) << "Qt's own name for it opens nothing";
    EXPECT_EQ(ChosenName(shown), file);

    ASSERT_TRUE(EnterFolderOf(file));
    EXPECT_EQ(CurrentDirectory(), base + "/" + latin1);
    EXPECT_EQ(AbsoluteName(latin1 + ".pas"), file);
    EXPECT_EQ(AbsoluteName("../" + latin1 + "/./" + latin1 + ".pas"), file);
}

TEST(FileNames, ReplaceExtensionChangesTheFileNamePartOnly) {
    struct Case {
        const char* name;
        const char* extension;
        const char* result;
    };
    const Case cases[] = {
        {"FORM.DFM", ".$$$", "FORM.$$$"},
        {"unit", ".dfm", "unit.dfm"},
        {"a.b.c", ".d", "a.b.d"},
        {"name.", ".pas", "name.pas"},
        {"dir.x\\file", ".dfm", "dir.x\\file.dfm"},
        {"dir.x/file", ".dfm", "dir.x/file.dfm"},
        {"c:file", ".pas", "c:file.pas"},
        {"dir\\file.pas", ".dfm", "dir\\file.dfm"},
        {"", ".pas", ".pas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceExtension(c.name, c.extension), c.result);
    }
}

}  // namespace
