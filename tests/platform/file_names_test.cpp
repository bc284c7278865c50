// Names written the old way resolve to the file on disk; extensions are
// replaced in the file name part only.
#include <optional>
#include <string>

#include <gtest/gtest.h>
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
