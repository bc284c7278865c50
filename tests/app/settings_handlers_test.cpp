// Start-up restore, the interlocks, Help and Exit of the main window.
#include <sys/resource.h>
#include <csignal>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>

#include "app/help_window.h"
#include "app/main_window.h"
#include "engine/print_job.h"
#include "platform/base/application.h"
#include "platform/base/file_names.h"
#include "platform/base/ini_file.h"
#include "tests/support/settings_fixture.h"

namespace {

// Builds one character per box, in the order CheckBox1 to CheckBox6, '1' for checked and '0' for
// clear. For example "011000" means that only CheckBox2 and CheckBox3 are checked, which is what
// the form shows with no settings file.
std::string BoxStates(const TForm1& form) {
    std::string states;
    for (const QCheckBox* box : {form.CheckBox1, form.CheckBox2, form.CheckBox3, form.CheckBox4,
                                 form.CheckBox5, form.CheckBox6})
        states += box->isChecked() ? '1' : '0';
    return states;
}

// Opens the settings file on disk afresh for each read, so the test sees what was really written
// and not what the form holds. An absent key gives "<missing>".
std::string KeyOf(const SettingsFolder& folder, const char* section, const char* key) {
    return ProfileFile(folder.IniPath()).ReadString(section, key, "<missing>");
}

}  // namespace

TEST(FormCreate, RestoresTheOptionsFromTheSettingsFile) {
    struct Case {
        const char* name;
        const char* ini;      // nullptr: no settings file at all
        const char* boxes;    // CheckBox1..6
        const char* helpDir;  // nullptr: the current directory
    };
    // Each case starts from its own settings folder. As the Exit test shows, DFM, box, line,
    // summary, DBS and FORM feed CheckBox1 to CheckBox6. In "DBS without DFM", DBS=1 checks box 5,
    // and the interlock also checks box 1 although DFM=0, giving "111010". In "hexadecimal", $0
    // and 0x0 clear boxes 2 and 3, while 0X1F and $a are nonzero and check boxes 4 and 1, giving
    // "100100". Section and key names match in any case.
    const Case cases[] = {
        {"no file", nullptr, "011000", nullptr},
        {"DBS without DFM", "[setup]\nDFM=0\nDBS=1\n[Directory]\nHelp=/h\n", "111010", "/h"},
        {"hexadecimal", "[SETUP]\nbox=$0\nline=0x0\nsummary=0X1F\nDfm=$a\n[directory]\nhelp=/h\n",
         "100100", "/h"},
        {"garbage gives defaults",
         "[setup]\nbox=yes\nline=\nsummary=1x\nDFM=- 1\n[Directory]\nHelp=/h\n", "011000", "/h"},
        {"blanks around keys and values", "[ setup ]\n  summary  =  1 \n[Directory]\nHelp=/h\n",
         "011100", "/h"},
        {"Form box", "[setup]\nFORM=1\n[Directory]\nHelp=/h\n", "011001", "/h"},
        {"lower-case error is a directory", "[setup]\n[Directory]\nHelp=error\n", "011000",
         "error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder folder;
        if (c.ini)
            folder.WriteIni(c.ini);
        // Taken before the form exists, so the next checks can prove that start-up leaves an
        // existing Help key and everything else untouched.
        const std::string before = folder.ReadIni();
        TForm1 form;
        EXPECT_EQ(BoxStates(form), c.boxes);
        EXPECT_TRUE(folder.errors.empty());
        // Only a file with a Help key gives its value as the directory. Otherwise the current
        // directory is used and written back under [Directory].
        if (c.helpDir) {
            EXPECT_EQ(PrintJob.HelpDir, c.helpDir);
            EXPECT_EQ(folder.ReadIni(), before) << "start-up writes only a missing help directory";
        } else {
            EXPECT_EQ(PrintJob.HelpDir, CurrentDirectory());
            EXPECT_EQ(KeyOf(folder, "Directory", "Help"), CurrentDirectory());
        }
        // A null IniFile after construction shows that the options are read in one pass and the
        // file is closed again.
        EXPECT_EQ(PrintJob.IniFile, nullptr) << "the settings file is not held open";
    }
}

TEST(FormCreate, ASettingsFileLargerThanAnyRealOneGivesTheDefaultsAndStaysAsItIs) {
    SettingsFolder folder;
    folder.WriteIni("[setup]\nDFM=1\nbox=0\n");
    // 2LL << 30 is 2147483648 bytes. Resizing the open file extends it with zero bytes, so the
    // text after the first lines has no line break.
    const qint64 size = 2LL << 30;  // a hole of 2 GB without a line break
    {
        QFile file(QString::fromStdString(folder.IniPath()));
        // The outer condition runs resize only once open has succeeded. The inner block closes the
        // file before the form reads it.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(size));
    }
    TForm1 form;
    EXPECT_EQ(BoxStates(form), "011000");
    EXPECT_EQ(PrintJob.HelpDir, CurrentDirectory());
    // The help directory is due to be written: the file is not written over.
    ASSERT_EQ(folder.errors.size(), 1u);
    EXPECT_EQ(folder.errors[0], "Unable to write to " + folder.IniPath());
    EXPECT_EQ(QFileInfo(QString::fromStdString(folder.IniPath())).size(), size);
}

TEST(FormCreate, FirstStartWritesTheCurrentDirectoryAsHelp) {
    SettingsFolder folder;
    ASSERT_FALSE(folder.IniExists());
    TForm1 form;
    // On a first start only [Directory] is created. No [setup] keys are written until Exit.
    EXPECT_EQ(folder.ReadIni(), "[Directory]\nHelp=" + CurrentDirectory() + "\n");
}

TEST(FormCreate, AHelpDirectoryIsATextOfAtMost255Characters) {
    SettingsFolder folder;
    QTemporaryDir base;
    // Three levels of 100 characters each add 303 characters to the temporary base, so the current
    // path surely passes 255.
    const QString deep =
        base.path() + "/" + QString(100, 'a') + "/" + QString(100, 'b') + "/" + QString(100, 'c');
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString previous = QDir::currentPath();
    // The current directory is changed only around the form's construction and restored at once,
    // so later tests start where they expect.
    QDir::setCurrent(deep);
    const std::string current = CurrentDirectory();
    TForm1 form;
    QDir::setCurrent(previous);

    ASSERT_GT(current.size(), 255u);
    // The stored directory keeps the first 255 characters. The file on disk holds the same cut
    // text, not the full path.
    EXPECT_EQ(PrintJob.HelpDir, current.substr(0, 255));
    EXPECT_EQ(folder.ReadIni(), "[Directory]\nHelp=" + current.substr(0, 255) + "\n");
}

// The interlock works one way from each box. Checking box 5 checks box 1, and clearing box 1
// clears box 5. The reverse moves change nothing.
TEST(Interlocks, DbStructureAlwaysImpliesIncludeDfm) {
    SettingsFolder folder;
    TForm1 form;
    form.CheckBox5->setChecked(true);
    EXPECT_TRUE(form.CheckBox1->isChecked()) << "checking DB Structure checks Include DFM";
    form.CheckBox5->setChecked(false);
    EXPECT_TRUE(form.CheckBox1->isChecked()) << "unchecking DB Structure changes nothing else";
    form.CheckBox5->setChecked(true);
    form.CheckBox1->setChecked(false);
    EXPECT_FALSE(form.CheckBox5->isChecked()) << "unchecking Include DFM unchecks DB Structure";
    form.CheckBox1->setChecked(true);
    EXPECT_FALSE(form.CheckBox5->isChecked()) << "checking Include DFM changes nothing else";
}

TEST(Interlocks, TheFormBoxIsTheUsersAndTouchesNoOther) {
    SettingsFolder folder;
    TForm1 form;
    const std::string before = BoxStates(form);
    form.CheckBox6->click();
    EXPECT_TRUE(form.CheckBox6->isChecked()) << "the user can check it";
    // Clicking box 6 changes only the sixth character. The first five characters stay as they were
    // before the click.
    EXPECT_EQ(BoxStates(form), before.substr(0, 5) + "1");
    form.BitBtn3->click();
    EXPECT_EQ(KeyOf(folder, "setup", "FORM"), "1");
    form.CheckBox6->click();
    EXPECT_EQ(BoxStates(form), before);
    // Exit posts a quit request. Handling it here keeps it from ending an event loop that a later
    // test runs.
    QCoreApplication::processEvents();  // consume the posted quit request
}

TEST(Exit, WritesTheSixOptionsKeepingTheRestAndRequestsTermination) {
    SettingsFolder folder;
    folder.WriteIni(
        "; kept comment\n[setup]\nDFM=0\nDBS=1\nFORM=1\n[Directory]\nHelp=/h\n[Other]\nx=1\n");
    TForm1 form;
    form.CheckBox2->setChecked(false);
    form.CheckBox4->setChecked(true);
    form.BitBtn3->click();
    EXPECT_TRUE(folder.errors.empty());
    // The six keys are rewritten in place, and missing keys are added after the existing ones in
    // the order box, line, summary. Comments and other sections stay as they were. DFM becomes 1
    // because DBS=1 checked box 1 on load.
    EXPECT_EQ(folder.ReadIni(),
              "; kept comment\n[setup]\nDFM=1\nDBS=1\nFORM=1\nbox=0\nline=1\nsummary=1\n"
              "[Directory]\nHelp=/h\n[Other]\nx=1\n");
    // The quit request was posted: the event loop ends at once rather than at the safety timer.
    QTimer::singleShot(3000, [] { QCoreApplication::exit(99); });
    // exec returns 0 from the posted quit before the timer's 99 can arrive, which shows that Exit
    // asked to end.
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST(Exit, AnUnwritableSettingsFileIsReportedAndLeftIntact) {
    SettingsFolder folder;
    const std::string old =
        "[setup]\nDFM=1\nbox=1\nline=1\nsummary=1\nDBS=1\nFORM=1\n"
        "[Directory]\nHelp=/some/where/long/enough/to/pass/the/limit\n";
    folder.WriteIni(old);
    TForm1 form;
    form.CheckBox1->setChecked(false);

    // A file size limit makes every write fail, also for root.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tiny = saved;
    tiny.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tiny);
    form.BitBtn3->click();
    // The limit is restored before any assertion can return early, so later tests write normally.
    setrlimit(RLIMIT_FSIZE, &saved);

    ASSERT_EQ(folder.errors.size(), 1u);
    EXPECT_EQ(folder.errors[0], "Unable to write to " + folder.IniPath());
    EXPECT_EQ(folder.ReadIni(), old);
    const QFileInfo ini(QString::fromStdString(folder.IniPath()));
    // Hidden files are listed too, so a leftover temporary copy would show up beside the settings
    // file.
    EXPECT_EQ(ini.dir().entryList(QDir::Files | QDir::Hidden), QStringList{"THEQOR16.INI"})
        << "no temporary file is left beside it";
    EXPECT_EQ(PrintJob.IniFile, nullptr);
    // No termination was requested: the loop runs until the safety timer ends it.
    QTimer::singleShot(200, [] { QCoreApplication::exit(7); });
    // The loop ends only through the 200 ms timer with 7, which shows that a failed save requested
    // no termination.
    EXPECT_EQ(QCoreApplication::exec(), 7);
}

TEST(Help, AsksForTheHelpFileInTheHelpDirectory) {
    SettingsFolder folder;
    QTemporaryDir helpDir;
    TForm1 form;

    // The file name is joined to HelpDir with a backslash whatever HelpDir ends with. A trailing
    // backslash therefore gives two of them, as the next expectation spells out.
    PrintJob.HelpDir = helpDir.path().toStdString() + "\\";
    form.BitBtn2->click();
    EXPECT_EQ(Application.HelpFile, helpDir.path().toStdString() + "\\\\qor-16.html");
    ASSERT_EQ(folder.messages.size(), 1u) << "a missing help file is reported";
    EXPECT_EQ(folder.messages[0], "Cannot find the help file " + Application.HelpFile + ".");
    EXPECT_TRUE(folder.helpOpened.empty());

    // The file on disk is upper-case while the program asks for qor-16.html. The open still
    // succeeds, so the lookup matches the name without regard to case.
    QFile file(helpDir.path() + "/QOR-16.HTML");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    PrintJob.HelpDir = helpDir.path().toStdString();
    form.BitBtn2->click();
    ASSERT_EQ(folder.helpOpened.size(), 1u) << "the old-style name resolves to the file on disk";
    EXPECT_EQ(folder.helpOpened[0], helpDir.path().toStdString() + "/QOR-16.HTML");
    EXPECT_EQ(folder.messages.size(), 1u) << "an opened help file is not reported";
}

TEST(Help, AHelpFileTheDesktopCannotOpenIsReported) {
    SettingsFolder folder;
    QTemporaryDir helpDir;
    QFile file(helpDir.path() + "/qor-16.html");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TForm1 form;
    PrintJob.HelpDir = helpDir.path().toStdString();
    const std::string expected = "The desktop could not open the help file " +
                                 helpDir.path().toStdString() + "/qor-16.html.";

    // With the fixture's opener answering false, the file is found and handed to the opener, and
    // the failure becomes the message below.
    folder.helpOpens = false;
    form.BitBtn2->click();
    ASSERT_EQ(folder.helpOpened.size(), 1u);
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(folder.messages[0], expected);

    // The window's own help window needs nothing of the desktop.
    Application.OpenHelp = nullptr;
    form.BitBtn2->click();
    EXPECT_EQ(folder.messages.size(), 1u) << "the help shows without a desktop opener";
    auto* help = FindHelpWindow(&form);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());

    // Without the window, the help goes to the desktop, whose answer counts.
    const auto windowHelp = Application.WindowHelp;
    Application.WindowHelp = nullptr;
    Application.DesktopOpen = [](const std::string&) { return false; };
    form.BitBtn2->click();
    // WindowHelp is restored before the assertions, so a failing assertion cannot leave the
    // application without its own help window.
    Application.WindowHelp = windowHelp;
    ASSERT_EQ(folder.messages.size(), 2u) << "the desktop's answer is not ignored";
    EXPECT_EQ(folder.messages[1], expected);
}

TEST(Help, TheHelpFilePathIsCutAt255Characters) {
    SettingsFolder folder;
    TForm1 form;
    // One plus 249 gives 250 characters. Adding "\qor-16.html" would reach 262, so the cut at 255
    // keeps only the backslash and "qor-".
    PrintJob.HelpDir = "/" + std::string(249, 'h');
    form.BitBtn2->click();
    EXPECT_EQ(Application.HelpFile, PrintJob.HelpDir + "\\qor-");
}
