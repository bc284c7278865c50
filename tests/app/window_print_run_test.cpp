// The window around a running print: Stop, the unit counter, the report of
// what was left out, and the mark of a failed print on the status line.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "engine/print_job.h"
#include "platform/base/application.h"
#include "platform/print/pdf_surface.h"
#include "tests/printers/printer_test_support.h"
#include "tests/support/print_fixture.h"
#include "tests/support/settings_fixture.h"

namespace {

// Reads the whole file as raw bytes, so a PDF can be compared byte for byte with what was there
// before the print.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds count numbered lines, each ended by CR LF; 57 lines make one page, so Lines(57 * 6) gives
// 342 lines.
std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// Key clicks go to the active window, so the form must be shown and active before the Ctrl+P and
// Esc cases; returns false when it does not become active in time.
bool ShowActive(TForm1& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    return QTest::qWaitForWindowActive(&form);
}

// How the user stops a print that runs.
enum class StopBy { PrintButton, PrintKeys, Escape, Exit };

// Each way of stopping must end the same way: the print halts on page 2, the PDF written earlier
// stays byte for byte, and the window goes back to idle with the options panel shown, the gauge at
// zero and no command running.
TEST(WindowStop, APrintStoppedAtAPageKeepsTheEarlierPdfAndReturnsToIdle) {
    const struct {
        const char* name;
        StopBy by;
    } cases[] = {{"the Print button", StopBy::PrintButton},
                 {"Ctrl+P", StopBy::PrintKeys},
                 {"Esc", StopBy::Escape},
                 {"Exit", StopBy::Exit}};
    // Every case builds its own folder, job, settings and form, so the state a stop leaves cannot
    // reach the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        PrintJobScope job;
        SettingsFolder settings;
        TForm1 form;
        ASSERT_TRUE(ShowActive(form));
        folder.Write("long.txt", Lines(57 * 6));  // six pages
        const std::string earlier = "%PDF-1.4 the earlier file\n";
        // An earlier PDF at the target path shows whether a stopped print overwrites it.
        folder.Write("long.pdf", earlier);
        form.OpenDialog1Execute = [&]() -> std::optional<std::string> {
            return folder.Path("long.txt");
        };
        // Choosing the printer also sets the form's PDF target, so a finished print would name
        // long.pdf; after a stop PdfNotice must still be empty.
        form.PrintDialog1Execute = [&]() -> std::unique_ptr<PrinterSurface> {
            form.PdfTarget = QString::fromStdString(folder.Path("long.pdf"));
            return MakePdfFileSurface(folder.Path("long.pdf"));
        };

        // On the second page the user stops the print.
        QString captionWhileRunning;
        int stoppedOnPage = 0;
        // The click below returns only when the print ends, so the stop has to come from this
        // zero-interval timer, which fires whenever the running print lets events through.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // Acts once, and only from page 2 on while a command still runs; stoppedOnPage doubles
            // as the once-flag.
            if (stoppedOnPage != 0 || PrintJob.PageNo < 2 || !form.CommandRunning)
                return;
            stoppedOnPage = PrintJob.PageNo;
            // The caption is read just before stopping, while the run still shows it.
            captionWhileRunning = form.BitBtn1->text();
            switch (c.by) {
                case StopBy::PrintButton:
                    form.BitBtn1->click();
                    break;
                case StopBy::PrintKeys:
                    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
                    break;
                case StopBy::Escape:
                    QTest::keyClick(&form, Qt::Key_Escape);
                    break;
                case StopBy::Exit:
                    form.BitBtn3->click();
                    break;
            }
        });
        watch.start(0);
        form.BitBtn1->click();
        // Stopping the timer after the click keeps it from firing during the checks or in the next
        // case.
        watch.stop();

        // A stop on any page but 2 would make the page counter check below meaningless, so the
        // case ends here.
        ASSERT_EQ(stoppedOnPage, 2);
        EXPECT_EQ(captionWhileRunning, "&Stop");
        EXPECT_EQ(form.Label7->text(), "2") << "no page after the one it was stopped on";
        EXPECT_EQ(form.Edit1->text(), "The print was stopped.");
        EXPECT_EQ(ReadBytes(folder.Path("long.pdf")), earlier);
        const QDir dir(QString::fromStdString(folder.Path(".")));
        EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{"long.pdf", "long.txt"}))
            << "no temporary file is left beside the target";
        EXPECT_FALSE(form.Panel1->isHidden()) << "the options panel is back";
        EXPECT_EQ(form.BitBtn1->text(), "&Print");
        EXPECT_EQ(form.Gauge1->value(), 0);
        EXPECT_FALSE(form.CommandRunning);
        EXPECT_EQ(form.PdfNotice, nullptr) << "a stopped print offers no PDF";
        EXPECT_TRUE(settings.errors.empty());
        // Only the Exit route writes the options to the settings file, seen by its [setup]
        // section.
        if (c.by == StopBy::Exit) {
            EXPECT_NE(settings.ReadIni().find("[setup]"), std::string::npos)
                << "Exit saved the options";
        }
        QCoreApplication::processEvents();  // a posted quit request
    }
}

// A stop must leave nothing behind that cuts the next print short: 124 lines are 57 + 57 + 10, so
// the second run ends on page 3 with "Done!".
TEST(WindowStop, TheNextPrintAfterAStopPrintsWhole) {
    ScratchFolder folder;
    PrintJobScope job;
    SettingsFolder settings;
    TForm1 form;
    folder.Write("long.txt", Lines(57 * 2 + 10));
    form.OpenDialog1Execute = [&]() -> std::optional<std::string> {
        return folder.Path("long.txt");
    };
    form.PrintDialog1Execute = [&]() -> std::unique_ptr<PrinterSurface> {
        return MakePdfFileSurface(folder.Path("long.pdf"));
    };
    QTimer stop;
    // Calls StopPrint on each tick from page 2 on; once the print has stopped the click below
    // returns and the timer is stopped.
    QObject::connect(&stop, &QTimer::timeout, [&] {
        if (PrintJob.PageNo >= 2)
            form.StopPrint();
    });
    stop.start(0);
    form.BitBtn1->click();
    stop.stop();
    EXPECT_FALSE(folder.Exists("long.pdf")) << "a stopped print writes no file";
    // The second click runs with no timer, so it must print all three pages.
    form.BitBtn1->click();
    EXPECT_EQ(form.Edit1->text(), "Done!");
    EXPECT_EQ(form.Label7->text(), "3");
    EXPECT_TRUE(folder.Exists("long.pdf"));
}

// A project of three units, the second not there; the third unit's form is missing.
struct ProjectRun {
    ScratchFolder folder;
    PrintJobScope job;
    SettingsFolder settings;
    // Declared last, so destroyed first, before the folder, job and settings that its lambdas
    // reach through this.
    TForm1 form;
    std::vector<std::string> countsAtLoads;  // the file counter as each file loads

    ProjectRun() {
        // The uses clause names three units; only U1.PAS and U3.PAS are written, and only U3
        // carries {$R *.DFM} while U3.DFM is never written.
        folder.Write("P.DPR",
                     "program P;\r\nuses\r\n  U1 in 'U1.PAS',\r\n  U2 in 'U2.PAS',\r\n"
                     "  U3 in 'U3.PAS' {Form3};\r\nbegin\r\nend.\r\n");
        folder.Write("U1.PAS", "unit U1;\r\ninterface\r\nimplementation\r\nend.\r\n");
        folder.Write("U1.DFM", "object Form1: TForm1\r\nend\r\n");
        folder.Write("U3.PAS", "unit U3;\r\ninterface\r\nimplementation\r\n{$R *.DFM}\r\nend.\r\n");
        form.OpenDialog1Execute = [this]() -> std::optional<std::string> {
            return folder.Path("P.DPR");
        };
        // A recording surface keeps the project print in memory.
        form.PrintDialog1Execute = [] { return std::make_unique<RecordingSurface>(); };
        // The status text itself is ignored; each status change records what the file counter
        // showed at that moment.
        form.StatusObserver = [this](const std::string&) {
            countsAtLoads.push_back(form.FileCountLabel->text().toStdString());
        };
    }
};

// The counter keeps the project's total of 3 and skips the missing U2: the project load shows
// nothing yet, U1 shows "File 1 of 3", and U3 and the final status both show "File 3 of 3".
TEST(WindowProgress, TheProgressPanelCountsAProjectsUnits) {
    ProjectRun run;
    run.form.BitBtn1->click();
    const std::vector<std::string> expected{"", "File 1 of 3", "File 3 of 3", "File 3 of 3"};
    EXPECT_EQ(run.countsAtLoads, expected) << "the project, U1, U3, then \"Done!\"";
    // The counter lives on Panel2.
    EXPECT_EQ(run.form.FileCountLabel->parentWidget(), run.form.Panel2);

    // A single file shows no counter, nor the last project's.
    run.folder.Write("T.TXT", "text\r\n");
    run.form.OpenDialog1Execute = [&run]() -> std::optional<std::string> {
        return run.folder.Path("T.TXT");
    };
    // A plain text file afterwards must clear the counter the project left.
    run.form.BitBtn1->click();
    EXPECT_EQ(run.form.FileCountLabel->text(), "");
}

// With CheckBox1 off only the missing unit is reported and the status ends "Done!"; with it on,
// U3's absent form is reported too and the status names it instead. Either way the report stays
// open without blocking and lists one line per file.
TEST(WindowLeftOut, AReportListsEveryFileLeftOutAndTheStatusTextStays) {
    const struct {
        const char* name;
        bool includeDfm;
        const char* status;
        std::vector<std::string> lines;
    } cases[] = {
        {"a missing unit", false, "Done!", {"U2.PAS: the project names it; there is no such file"}},
        {"and a missing form",
         true,
         "U3.DFM file not find!",
         {"U2.PAS: the project names it; there is no such file",
          "U3.DFM: the form file is not there"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectRun run;
        run.form.CheckBox1->setChecked(c.includeDfm);
        run.form.BitBtn1->click();
        // Only the part after the last slash is compared, since the status may carry the folder.
        EXPECT_EQ(run.form.Edit1->text().section('/', -1).toStdString(), c.status);
        QMessageBox* report = run.form.LeftOutReport;
        ASSERT_NE(report, nullptr);
        EXPECT_TRUE(report->isVisible());
        EXPECT_FALSE(report->isModal()) << "the window stays usable";
        EXPECT_EQ(report->windowTitle(), "QOR [16b V2.0]");
        std::vector<std::string> lines;
        // The informative text holds one entry per line.
        for (const QString& line : report->informativeText().split('\n'))
            lines.push_back(line.section('/', -1).toStdString());  // the name, not its folder
        EXPECT_EQ(lines, c.lines);

        // It closes with the next command; a command that leaves nothing out shows none.
        const QPointer<QMessageBox> earlier = report;
        run.form.CheckBox1->setChecked(false);
        // Unchecking CheckBox1 and writing U2.PAS make the next run leave nothing out.
        run.folder.Write("U2.PAS", "unit U2;\r\ninterface\r\nimplementation\r\nend.\r\n");
        run.form.BitBtn1->click();
        EXPECT_TRUE(earlier.isNull() || !earlier->isVisible());
        EXPECT_EQ(run.form.LeftOutReport, nullptr);
        EXPECT_EQ(run.form.Edit1->text(), "Done!");
    }
}

// Loading a file that was never written records one error, keeps the file's path as the status
// text, shows FailedMark with the error as its tooltip and changes the text colour; only a later
// command that completes clears both.
TEST(WindowFailure, TheStatusLineShowsThatThePrintFailedUntilTheNextCommand) {
    ScratchFolder folder;
    PrintJobScope job;
    SettingsFolder settings;
    TForm1 form;
    // Captured by reference, so changing chosen steers what the next dialog returns.
    std::optional<std::string> chosen = folder.Path("GONE.PAS");
    form.OpenDialog1Execute = [&]() { return chosen; };
    form.PrintDialog1Execute = [] { return std::make_unique<RecordingSurface>(); };
    // The colour before any failure, to compare against.
    const QColor normalText = form.Edit1->palette().color(QPalette::Text);

    form.BitBtn1->click();
    ASSERT_EQ(settings.errors.size(), 1u);
    EXPECT_EQ(form.Edit1->text().toStdString(), folder.Path("GONE.PAS"))
        << "the status text stays the file's title";
    EXPECT_TRUE(form.FailedMark->isVisible());
    EXPECT_EQ(form.FailedMark->toolTip().toStdString(), "The print failed: " + settings.errors[0]);
    EXPECT_NE(form.Edit1->palette().color(QPalette::Text), normalText);

    // Cancelling the next command's file dialog leaves the status line as it was.
    chosen.reset();
    form.BitBtn1->click();
    EXPECT_TRUE(form.FailedMark->isVisible());

    // A readable file makes the next command succeed.
    folder.Write("HERE.TXT", "text\r\n");
    chosen = folder.Path("HERE.TXT");
    form.BitBtn1->click();
    EXPECT_EQ(form.Edit1->text(), "Done!");
    EXPECT_FALSE(form.FailedMark->isVisible());
    EXPECT_EQ(form.Edit1->palette().color(QPalette::Text), normalText);
}

}  // namespace
