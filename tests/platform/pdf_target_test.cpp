// A PDF file is never lost or left half written: it takes the place of an
// earlier file only when complete, and every failure to write it is an error.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/base/errors.h"
#include "platform/print/pdf_surface.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/platform_error.h"
#include "tests/support/small_file_system.h"

namespace {

const std::string Earlier = "%PDF-1.4 the earlier file, which must stay whole\n";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// One document of `pages` pages, each with a few lines of text.
void PrintPages(PdfPrinterSurface& surface, const std::string& title, int pages) {
    surface.BeginDoc(title);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            surface.NewPage();
        for (int line = 0; line < 40; ++line)
            surface.TextOut(325, 100 + 52 * line,
                            title + " page " + std::to_string(page) + " line " +
                                std::to_string(line) + ": begin Writeln('some text'); end;");
    }
    surface.EndDoc();
}

class PdfTarget : public ::testing::Test {
  protected:
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    // The names in the folder: a temporary file left behind shows here.
    std::string Listing() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name)
            .join(' ')
            .toStdString();
    }

    QTemporaryDir dir;
};

TEST_F(PdfTarget, TheEarlierFileStaysUntilTheCommandHasEnded) {
    const std::string path = Path("out.pdf");
    WriteFile(path, Earlier);
    auto surface = MakePdfFileSurface(path);
    PrintPages(*surface, "UNIT1.PAS", 2);
    PrintPages(*surface, "UNIT2.PAS", 1);
    EXPECT_EQ(ReadFile(path), Earlier);
    surface->Finish();
    EXPECT_EQ(PdfPageCount(path), 3);
    EXPECT_NE(PdfText(path, 3).find("UNIT2.PAS page 1 line 0"), std::string::npos);
    EXPECT_EQ(Listing(), "out.pdf");
    // The new file is an ordinary one, as any other program would have made it.
    struct stat info = {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

// A name that links to a PDF elsewhere: the PDF is replaced, the link stays.
TEST_F(PdfTarget, ALinkedTargetReplacesTheFileItLinksTo) {
    const std::string real = Path("real.pdf");
    const std::string link = Path("link.pdf");
    WriteFile(real, Earlier);
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    auto surface = MakePdfFileSurface(link);
    PrintPages(*surface, "LINKED.PAS", 1);
    surface->Finish();
    EXPECT_TRUE(QFileInfo(QString::fromStdString(link)).isSymLink());
    EXPECT_NE(PdfText(real).find("LINKED.PAS page 1"), std::string::npos);
    EXPECT_EQ(Listing(), "link.pdf real.pdf");
}

// The target is resolved once, as the kernel's protected-links rule would:
// in a sticky folder anyone may write to, only a link of the user's own or
// of the folder's owner is followed. A link to a file that is no PDF is
// refused where only a PDF may be replaced.
TEST_F(PdfTarget, ALinkIsFollowedOnlyWhereTheKernelWouldFollowIt) {
    struct Case {
        const char* name;
        bool shared;      // a sticky folder anyone may write to
        bool othersLink;  // the link belongs to another user
        bool victimIsPdf;
        PdfTargetRule rule;
        bool replaced;
    };
    const Case cases[] = {
        {"own link in a shared folder", true, false, true, PdfTargetRule::OnlyOverAPdf, true},
        {"other's link in a shared folder", true, true, true, PdfTargetRule::OnlyOverAPdf, false},
        {"other's link, any file", true, true, true, PdfTargetRule::AnyRegularFile, false},
        {"other's link in a private folder", false, true, true, PdfTargetRule::OnlyOverAPdf, true},
        {"link to a text", false, false, false, PdfTargetRule::OnlyOverAPdf, false},
        {"link to a text, any file", false, false, false, PdfTargetRule::AnyRegularFile, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.othersLink && geteuid() != 0) {
            std::cout << "[  SKIPPED ] " << c.name << ": a link of another user needs root\n";
            continue;
        }
        QTemporaryDir place;
        const std::string folder = place.filePath("folder").toStdString();
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        if (c.shared) {
            ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
        }
        const std::string victim = place.filePath("victim").toStdString();
        const std::string before = c.victimIsPdf ? Earlier : "program Victim;\n";
        WriteFile(victim, before);
        const std::string link = folder + "/out.pdf";
        ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
        if (c.othersLink) {
            ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
        }
        auto surface = MakePdfFileSurface(link, std::nullopt, c.rule);
        if (c.replaced) {
            PrintPages(*surface, "LINKED.PAS", 1);
            surface->Finish();
            EXPECT_NE(PdfText(victim).find("LINKED.PAS page 1"), std::string::npos);
        } else {
            EXPECT_EQ(PlatformErrorOf([&] { surface->BeginDoc("LINKED.PAS"); }), "I/O error 160");
            surface.reset();
            EXPECT_EQ(ReadFile(victim), before);
        }
        EXPECT_TRUE(QFileInfo(QString::fromStdString(link)).isSymLink());
        EXPECT_EQ(
            QDir(QString::fromStdString(folder))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .join(' ')
                .toStdString(),
            "out.pdf");
    }
}

// Once started, the output replaces the file it checked: a link put in the
// target's place later is replaced itself, the file it names untouched.
TEST_F(PdfTarget, ALinkSwappedInWhilePrintingIsNotFollowed) {
    const std::string path = Path("out.pdf");
    const std::string victim = Path("victim.txt");
    WriteFile(path, Earlier);
    WriteFile(victim, "program Victim;\n");
    auto surface = MakePdfFileSurface(path, std::nullopt, PdfTargetRule::OnlyOverAPdf);
    PrintPages(*surface, "UNIT1.PAS", 2);
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
    surface->Finish();
    EXPECT_EQ(ReadFile(victim), "program Victim;\n");
    EXPECT_FALSE(QFileInfo(QString::fromStdString(path)).isSymLink());
    EXPECT_EQ(PdfPageCount(path), 2);
}

// The new file is unnamed until it is complete: nothing shows beside the
// target while printing, so that even a killed run leaves nothing.
TEST_F(PdfTarget, NoTemporaryNameShowsWhilePrinting) {
    const std::string path = Path("out.pdf");
    WriteFile(path, Earlier);
    auto surface = MakePdfFileSurface(path);
    PrintPages(*surface, "UNIT1.PAS", 3);
    EXPECT_EQ(Listing(), "out.pdf");
    surface->Finish();
    EXPECT_EQ(Listing(), "out.pdf");
    EXPECT_EQ(PdfPageCount(path), 3);
}

// Replacing a file keeps its mode, and its group where the user may give it,
// as an editor saving it would.
TEST_F(PdfTarget, TheEarlierFilesModeAndGroupStay) {
    struct Case {
        mode_t mode;
        gid_t group;  // 0: the user's own
    };
    const Case cases[] = {{0600, 0}, {0640, 0}, {0604, 0}, {0660, 65534}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        if (c.group != 0 && geteuid() != 0) {
            std::cout << "[  SKIPPED ] a group of another user needs root\n";
            continue;
        }
        const std::string path = Path("kept.pdf");
        WriteFile(path, Earlier);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        if (c.group != 0) {
            ASSERT_EQ(chown(path.c_str(), static_cast<uid_t>(-1), c.group), 0);
        }
        struct stat before = {};
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        auto surface = MakePdfFileSurface(path);
        PrintPages(*surface, "UNIT1.PAS", 1);
        surface->Finish();
        struct stat after = {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino) << "the file was replaced";
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(PdfPageCount(path), 1);
    }
}

// A FIFO would block the program for ever; a device or a folder cannot take
// the file. Each is refused before anything is written, naming the target.
TEST_F(PdfTarget, ATargetThatIsNoRegularFileIsRefusedAtOnce) {
    const std::string fifo = Path("fifo.pdf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = Path("folder.pdf");
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
    for (const std::string& target : {fifo, folder, std::string("/dev/null")}) {
        SCOPED_TRACE(target);
        auto surface = MakePdfFileSurface(target);
        EXPECT_EQ(PlatformErrorOf([&] { surface->BeginDoc("UNIT1.PAS"); }), "I/O error 160");
        EXPECT_FALSE(surface->Printing());
        auto again = MakePdfFileSurface(target);
        EXPECT_NE(PlatformErrorDetailOf([&] { again->BeginDoc("UNIT1.PAS"); }).find(target),
                  std::string::npos);
    }
    EXPECT_EQ(Listing(), "fifo.pdf folder.pdf");
}

// Two commands printing to one name at the same time: the file that is left
// is one of them, whole.
TEST_F(PdfTarget, TwoCommandsOnOneTargetLeaveOneWholeFile) {
    const std::string path = Path("both.pdf");
    auto first = MakePdfFileSurface(path);
    auto second = MakePdfFileSurface(path);
    first->BeginDoc("FIRST.PAS");
    second->BeginDoc("SECOND.PAS");
    first->TextOut(325, 100, "from the first command");
    second->TextOut(325, 100, "from the second command");
    first->NewPage();
    first->TextOut(325, 100, "the first command's second page");
    second->EndDoc();
    first->EndDoc();
    second->Finish();
    first->Finish();
    ASSERT_EQ(PdfPageCount(path), 2);
    const std::string text = PdfText(path);
    EXPECT_NE(text.find("the first command's second page"), std::string::npos);
    EXPECT_EQ(text.find("second command"), std::string::npos);
    EXPECT_EQ(Listing(), "both.pdf");
}

TEST_F(PdfTarget, ThePaperIsTheSystemsUnlessOneIsGiven) {
    const char* saved = std::getenv("PAPERSIZE");
    const std::string before = saved != nullptr ? saved : "";
    struct Case {
        const char* papersize;
        std::optional<QPageSize> given;
        int width;
        int height;
        const char* pdfSize;
    };
    const Case cases[] = {
        // The printable area: the sheet less a quarter inch on every side.
        {"letter", std::nullopt, 2400, 3150, "612 x 792 pts"},
        {"A4", std::nullopt, 2400, 3358, "595 x 842 pts"},
        {"letter", QPageSize(QPageSize::A4), 2400, 3358, "595 x 842 pts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.papersize) + (c.given ? " with A4 given" : ""));
        setenv("PAPERSIZE", c.papersize, 1);
        const std::string path = Path("paper.pdf");
        auto surface = MakePdfFileSurface(path, c.given);
        EXPECT_EQ(surface->PageWidth(), c.width);
        EXPECT_EQ(surface->PageHeight(), c.height);
        PrintPages(*surface, "PAPER.PAS", 1);
        surface->Finish();
        EXPECT_NE(RunTool("pdfinfo", {path}).output.find(c.pdfSize), std::string::npos);
    }
    if (saved != nullptr)
        setenv("PAPERSIZE", before.c_str(), 1);
    else
        unsetenv("PAPERSIZE");
}

// A disk that fills up: the command ends with the old platform's disk write
// error, the earlier file stays whole and no temporary file is left.
TEST(PdfTargetOnAFullDisk, IsIOError101AndKeepsTheEarlierFile) {
    struct Case {
        const char* what;
        const char* size;
        int pages;
    };
    const Case cases[] = {
        // Far more than fits: the failure shows at a page break, mid-document.
        {"a long print", "size=64k", 400},
        // The page fits; the fonts and the cross-reference table, written
        // when the file is closed, do not (a page of a few lines is about
        // 5 KB in all).
        {"the end of the file", "size=4k", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallFileSystem disk(c.size);
        if (!disk.Mounted())
            GTEST_SKIP() << "mounting a small tmpfs needs root";
        const std::string path = disk.Path("out.pdf");
        WriteFile(path, Earlier);
        auto surface = MakePdfFileSurface(path);
        std::string message = "no error";
        std::string detail;
        bool beforeFinish = false;
        try {
            PrintPages(*surface, "BIG.PAS", c.pages);
            beforeFinish = true;
            surface->Finish();
        } catch (const PlatformError& error) {
            message = error.what();
            detail = error.Detail();
        }
        surface.reset();
        EXPECT_EQ(message, "I/O error 101");
        EXPECT_NE(detail.find(path), std::string::npos) << detail;
        EXPECT_NE(detail.find("No space left on device"), std::string::npos) << detail;
        EXPECT_EQ(beforeFinish, c.pages == 1);
        EXPECT_EQ(ReadFile(path), Earlier);
        EXPECT_EQ(disk.Listing(), "out.pdf");
    }
}

}  // namespace
