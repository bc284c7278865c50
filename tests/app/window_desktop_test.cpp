// The window among the desktop's things: keys, the About box, the help
// window, files dropped or named on the command line, the file dialog's
// memory, the finished PDF offered, and the desktop's opener.
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include "app/help_window.h"
#include "app/main_window.h"
#include "app/print_dialogs.h"
#include "engine/print_job.h"
#include "platform/base/application.h"
#include "platform/print/pdf_surface.h"
#include "tests/printers/printer_test_support.h"
#include "tests/support/print_fixture.h"
#include "tests/support/settings_fixture.h"

namespace {

// Key events reach a window only when it is active. The result is the wait's outcome, so callers
// assert on it instead of sending keys into nothing.
bool ShowActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// Waits, handling events, until `done` holds or `limit` milliseconds have passed.
bool WaitFor(const std::function<bool()>& done, int limit = 5000) {
    // Each round waits 10 ms, so the default limit allows up to 500 rounds. The final call to done
    // decides the result, even when the loop ran out.
    for (int i = 0; i < limit / 10 && !done(); ++i)
        QTest::qWait(10);
    return done();
}

std::string ReadText(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    // A missing file gives an empty string. Opened relies on this to mean that nothing has been
    // opened yet.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A PATH whose xdg-open records what it was asked to open and answers with
// the given exit status; or a PATH without any xdg-open.
class FakeOpener {
  public:
    // The script appends its first argument and a newline to the log, then exits with the given
    // status. PATH is set to the temporary folder alone, so no other xdg-open can be found. With
    // present false, there is none at all.
    explicit FakeOpener(int exitStatus, bool present = true) : oldPath_(qgetenv("PATH")) {
        const QString script = dir_.filePath("xdg-open");
        if (present) {
            std::ofstream(script.toStdString())
                << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << Log().toStdString() << "'\nexit "
                << exitStatus << "\n";
            // A file found through PATH must be executable, so owner execute is set. Read and
            // write keep the file usable for its owner.
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", dir_.path().toLocal8Bit());
    }
    // PATH is put back before the temporary folder is removed with the object's members.
    ~FakeOpener() { qputenv("PATH", oldPath_); }
    QString Log() const { return dir_.filePath("opened"); }
    std::string Opened() const { return ReadText(Log()); }

  private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

TEST(WindowKeys, EnterPressesTheFocusedButton) {
    const struct {
        const char* name;
        int key;
        int button;  // 1 Print, 2 Help, 3 Exit
    } cases[] = {{"Return on Print", Qt::Key_Return, 1},
                 {"Enter on Print", Qt::Key_Enter, 1},
                 {"Return on Help", Qt::Key_Return, 2},
                 {"Return on Exit", Qt::Key_Return, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder settings;
        QTemporaryDir help;
        ASSERT_TRUE(QFile(help.filePath("qor-16.html")).open(QIODevice::WriteOnly));
        TForm1 form;
        PrintJob.HelpDir = help.path().toStdString();
        int openDialogs = 0;
        // Returning no file stops Print at once, so only the count shows that Print ran.
        form.OpenDialog1Execute = [&openDialogs]() -> std::optional<std::string> {
            ++openDialogs;
            return std::nullopt;
        };
        ASSERT_TRUE(ShowActive(form));
        QPushButton* buttons[] = {form.BitBtn1, form.BitBtn2, form.BitBtn3};
        buttons[c.button - 1]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(c.key));
        // Only the focused button acts. Print counts a file dialog, Help counts an opened file,
        // and Exit is the only one that writes a [setup] section.
        EXPECT_EQ(openDialogs, c.button == 1 ? 1 : 0);
        EXPECT_EQ(settings.helpOpened.size(), c.button == 2 ? 1u : 0u);
        EXPECT_EQ(settings.IniExists() && settings.ReadIni().find("[setup]") != std::string::npos,
                  c.button == 3);
        // Consumes the quit request that the Exit case posts, so the next round's form is not
        // affected.
        QCoreApplication::processEvents();
    }
}

TEST(WindowKeys, ShortcutsPrintExitHelpAndAbout) {
    SettingsFolder settings;
    QTemporaryDir help;
    ASSERT_TRUE(QFile(help.filePath("qor-16.html")).open(QIODevice::WriteOnly));
    TForm1 form;
    PrintJob.HelpDir = help.path().toStdString();
    int openDialogs = 0;
    form.OpenDialog1Execute = [&openDialogs]() -> std::optional<std::string> {
        ++openDialogs;
        return std::nullopt;
    };
    ASSERT_TRUE(ShowActive(form));
    // Focus sits on a check box that is no button, so the keys below prove to be window-wide
    // shortcuts.
    form.CheckBox3->setFocus(Qt::TabFocusReason);  // the keys work wherever the focus is

    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(openDialogs, 1) << "Ctrl+P prints";
    QTest::keyClick(&form, Qt::Key_F1);
    EXPECT_EQ(settings.helpOpened.size(), 1u) << "F1 is Help";
    form.CheckBox4->setChecked(true);
    QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_NE(settings.ReadIni().find("summary=1"), std::string::npos)
        << "Ctrl+Q saves the options as Exit does";
    QCoreApplication::processEvents();

    EXPECT_EQ(form.findChild<QMessageBox*>("AboutBox"), nullptr);
    QTest::keyClick(&form, Qt::Key_F1, Qt::ShiftModifier);
    auto* about = form.findChild<QMessageBox*>("AboutBox");
    ASSERT_NE(about, nullptr) << "Shift+F1 shows the About box";
    EXPECT_TRUE(about->isVisible());
    // QOR_VERSION is joined to the literal at compile time, so the text must carry the configured
    // version.
    EXPECT_TRUE(about->informativeText().contains("Version " QOR_VERSION));
    EXPECT_TRUE(about->informativeText().contains("Pascal"));
    about->close();
    QCoreApplication::processEvents();
}

TEST(WindowKeys, TheContextMenuOffersAbout) {
    SettingsFolder settings;
    TForm1 form;
    // With this policy the right-click menu lists the window's own actions, and the next check
    // allows exactly one.
    EXPECT_EQ(form.contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_EQ(form.actions().size(), 1);
    EXPECT_EQ(form.actions().first()->text(), "&About QOR...");
    form.actions().first()->trigger();
    auto* about = form.findChild<QMessageBox*>("AboutBox");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), "About QOR [16b V2.0]");
    about->close();
}

TEST(WindowKeys, TheFocusRingShowsFromTheStart) {
    SettingsFolder settings;
    TForm1 form;
    ASSERT_TRUE(ShowActive(form));
    ASSERT_EQ(QApplication::focusWidget(), form.BitBtn1);
    EXPECT_TRUE(form.testAttribute(Qt::WA_KeyboardFocusChange));
    const QImage focused = form.BitBtn1->grab().toImage();
    form.BitBtn2->setFocus(Qt::MouseFocusReason);
    const QImage unfocused = form.BitBtn1->grab().toImage();
    // Grabs of the Print button taken with and without focus must differ. This shows that the
    // focus mark is drawn before any Tab press.
    EXPECT_FALSE(focused == unfocused) << "Print shows that it has the focus before any Tab";
}

TEST(WindowFiles, ADroppedFileIsPrintedAfterThePrinterDialog) {
    ScratchFolder folder;
    PrintJobScope job;
    SettingsFolder settings;
    TForm1 form;
    folder.Write("sub/DROP.TXT", "dropped\r\n");
    int openDialogs = 0, printDialogs = 0;
    form.OpenDialog1Execute = [&openDialogs]() -> std::optional<std::string> {
        ++openDialogs;
        return std::nullopt;
    };
    form.PrintDialog1Execute = [&]() -> std::unique_ptr<PrinterSurface> {
        ++printDialogs;
        return std::make_unique<RecordingSurface>();
    };

    auto dragOf = [](const QList<QUrl>& urls) {
        auto* data = new QMimeData;
        data->setUrls(urls);
        return data;
    };
    const struct {
        const char* name;
        QList<QUrl> urls;
        bool accepted;
    } drags[] = {
        {"two files", {QUrl::fromLocalFile("/a.pas"), QUrl::fromLocalFile("/b.pas")}, false},
        {"a web page", {QUrl("https://example.org/u.pas")}, false},
        {"one file",
         {QUrl::fromLocalFile(QString::fromStdString(folder.Path("sub/DROP.TXT")))},
         true},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.name);
        std::unique_ptr<QMimeData> data(dragOf(d.urls));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        EXPECT_EQ(enter.isAccepted(), d.accepted);
        if (!d.accepted)
            continue;
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
        // The drop starts printing through the event loop, so the test waits until the printer
        // dialog has run once and the command has ended.
        ASSERT_TRUE(WaitFor([&] { return printDialogs == 1 && !form.CommandRunning; }));
    }
    EXPECT_EQ(openDialogs, 0) << "the dropped file takes the file dialog's place";
    EXPECT_EQ(PrintJob.HeaderTitle, folder.Path("sub/DROP.TXT"));
    EXPECT_EQ(form.Edit1->text(), "Done!");
    EXPECT_EQ(QDir::current().absolutePath().toStdString(), folder.Path("sub"))
        << "as after the file dialog, the file's folder is the current directory";
    EXPECT_EQ(LastFolder(), folder.Path("sub"));
    EXPECT_TRUE(form.OpenDialog1Execute) << "the file dialog is back for the next Print";
    // Returns to the scratch folder, since printing the dropped file changed the current directory
    // to its subfolder.
    QDir::setCurrent(QString::fromStdString(folder.Path(".")));
}

TEST(WindowFiles, FilesNamedOnTheCommandLinePrintOneAfterTheOther) {
    ScratchFolder folder;
    PrintJobScope job;
    SettingsFolder settings;
    TForm1 form;
    folder.Write("A.TXT", "first\r\n");
    folder.Write("B.TXT", "second\r\n");
    std::vector<std::string> titles;
    form.PrintDialog1Execute = [&]() -> std::unique_ptr<PrinterSurface> {
        // The printer dialog runs before the new file's title is set. Entries 0 and 2 therefore
        // hold the previous command's title, while entries 1 and 3 are the status texts naming
        // each loaded file.
        titles.push_back(PrintJob.HeaderTitle);  // still the command before's
        return std::make_unique<RecordingSurface>();
    };
    form.StatusObserver = [&](const std::string& text) {
        if (text != "Done!")
            titles.push_back(text);
    };
    form.PrintFiles({"A.TXT", QString::fromStdString(folder.Path("B.TXT"))});
    const std::vector<std::string> loaded{titles.at(1), titles.at(3)};
    EXPECT_EQ(loaded, (std::vector<std::string>{folder.Path("A.TXT"), folder.Path("B.TXT")}))
        << "a relative name is taken from the current directory";
}

TEST(WindowFiles, TheFileDialogOpensInTheLastFolderWithAllFilesAndReadableColumns) {
    ScratchFolder folder;
    SettingsFolder settings;
    folder.Write("remembered/UNIT1.PAS", "unit UNIT1;\r\n");
    folder.Write("remembered/NOTES", "no extension\r\n");
    settings.WriteIni("[setup]\r\nbox=0\r\n");
    // Remembering a folder adds a LastFolder key to the existing settings file, as the next
    // expectation checks.
    RememberLastFolder(folder.Path("remembered"));
    EXPECT_NE(settings.ReadIni().find("LastFolder=" + folder.Path("remembered")),
              std::string::npos);

    TForm1 form;
    QString directory;
    QStringList filters;
    std::vector<std::pair<int, int>> columns;  // section size, size its contents need
    int nameWidth = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The timer polls every 20 ms for the modal file dialog that RunOpenDialog1 opens. It
        // records what the dialog shows, then rejects it, so RunOpenDialog1 returns no file.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        directory = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        if (auto* view = dialog->findChild<QTreeView*>("treeView")) {
            QHeaderView* header = view->header();
            for (int column = 1; column < header->count(); ++column)
                columns.emplace_back(
                    header->sectionSize(column),
                    static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column));
            nameWidth = header->sectionSize(0);
        }
        dialog->reject();
    });
    poll.start(20);
    EXPECT_EQ(RunOpenDialog1(&form), std::nullopt);
    poll.stop();
    EXPECT_EQ(directory.toStdString(), folder.Path("remembered"));
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_EQ(filters.first(), OpenDialog1Filters().first()) << "the first filter is selected";
    EXPECT_EQ(filters.last(), "All files (*)");
    ASSERT_EQ(columns.size(), 3u) << "size, type and date";
    for (const auto& [size, needed] : columns)
        EXPECT_GE(size, needed);
    EXPECT_GE(nameWidth, 200) << "room for a file's name";
    // Remembering the folder and cancelling the dialog leave the [setup] options as they were.
    EXPECT_NE(settings.ReadIni().find("box=0"), std::string::npos) << "the options are untouched";
}

TEST(WindowFiles, AFinishedPdfIsOfferedToOpenOrShowInItsFolder) {
    ScratchFolder folder;
    PrintJobScope job;
    SettingsFolder settings;
    TForm1 form;
    folder.Write("T.TXT", "text\r\n");
    const QString pdf = QString::fromStdString(folder.Path("T.pdf"));
    form.OpenDialog1Execute = [&]() -> std::optional<std::string> { return folder.Path("T.TXT"); };
    form.PrintDialog1Execute = [&]() -> std::unique_ptr<PrinterSurface> {
        // Setting PdfTarget in the printer dialog names the file that the finished notice offers.
        form.PdfTarget = pdf;
        return MakePdfFileSurface(pdf.toStdString());
    };
    const struct {
        const char* button;
        QString opened;
    } cases[] = {{"&Open", pdf}, {"Show in &folder", QString::fromStdString(folder.Path("."))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        FakeOpener opener(0);
        form.BitBtn1->click();
        // The notice is not modal, so the test can click its buttons directly. Each round's
        // FakeOpener records what the chosen button sends to the desktop.
        QMessageBox* notice = form.PdfNotice;
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_FALSE(notice->isModal());
        EXPECT_EQ(notice->informativeText(), pdf);
        QPushButton* button = nullptr;
        for (QAbstractButton* b : notice->buttons())
            if (b->text() == c.button)
                button = qobject_cast<QPushButton*>(b);
        ASSERT_NE(button, nullptr);
        button->click();
        ASSERT_TRUE(WaitFor([&] { return !opener.Opened().empty(); }));
        // Both sides are cleaned, since the folder path ends in "/." and the log line ends in a
        // newline.
        EXPECT_EQ(QDir::cleanPath(QString::fromStdString(opener.Opened()).trimmed()),
                  QDir::cleanPath(c.opened));
        EXPECT_TRUE(settings.messages.empty());
    }

    // A printer, a failed command or a file of no kind offers nothing.
    form.PrintDialog1Execute = [] { return std::make_unique<RecordingSurface>(); };
    form.BitBtn1->click();
    // After a Print to a recording surface the notice field is null, so the previous round's
    // notice is no longer offered.
    EXPECT_EQ(form.PdfNotice, nullptr);
}

TEST(WindowFiles, AnOpenerThatIsMissingOrFailsIsReported) {
    SettingsFolder settings;
    QTemporaryDir dir;
    const QString file = dir.filePath("T.pdf");
    const struct {
        const char* name;
        bool present;
        int status;
        bool reported;
    } cases[] = {{"no opener", false, 0, true},
                 {"no program for the file", true, 3, true},
                 {"opened", true, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.messages.clear();
        FakeOpener opener(c.status, c.present);
        TForm1 form;
        form.PdfTarget = file;
        // The opener runs apart from the test. Its answer and any message arrive later through the
        // event loop, hence the waits below.
        Application.DesktopOpen(file.toStdString());
        if (c.present) {
            ASSERT_TRUE(WaitFor([&] { return !opener.Opened().empty(); }));
        }
        // An answer that reports nothing is over within a second.
        WaitFor([&] { return !settings.messages.empty(); }, c.reported ? 5000 : 1000);
        if (c.reported) {
            ASSERT_EQ(settings.messages.size(), 1u);
            EXPECT_EQ(settings.messages[0],
                      "The desktop could not open " + file.toStdString() + ".");
        } else {
            EXPECT_TRUE(settings.messages.empty());
        }
    }
}

TEST(WindowHelp, TheHelpPageShowsInTheProgramsOwnWindow) {
    SettingsFolder settings;
    Application.OpenHelp = nullptr;  // the window's own help, not the test's seam
    TForm1 form;
    PrintJob.HelpDir = QOR_SOURCE_DIR "/desktop";
    ASSERT_TRUE(ShowActive(form));
    QTest::keyClick(&form, Qt::Key_F1);
    auto* help = FindHelpWindow(&form);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(settings.messages.empty());
    // The help page loads from the source tree's desktop folder, not through the desktop opener.
    EXPECT_EQ(help->Browser()->source().toLocalFile(), QOR_SOURCE_DIR "/desktop/qor-16.html");
    EXPECT_EQ(help->Browser()->documentTitle(), "QOR 16 Help");
    EXPECT_TRUE(help->Browser()->toPlainText().contains("THEQOR16.INI"));

    // Alt+H opens the same window again, not a second one.
    form.BitBtn2->click();
    // Counting children named HelpWindow shows that the window is reused.
    EXPECT_EQ(form.findChildren<QWidget*>("HelpWindow").size(), 1);

    // A link within the page moves to its place.
    ASSERT_TRUE(ShowActive(*help));
    QScrollBar* scroll = help->Browser()->verticalScrollBar();
    scroll->setValue(0);
    // The signal is emitted directly, as a click on the link would, and the page must scroll away
    // from the top.
    emit help->Browser()->anchorClicked(QUrl("#settings"));
    EXPECT_GT(scroll->value(), 0);

    // Ctrl+F finds a text in the page, and again from the top.
    QTest::keyClick(help, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(help->FindField()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), help->FindField());
    QTest::keyClicks(help->FindField(), "THEQOR16.INI");
    QTest::keyClick(help->FindField(), Qt::Key_Return);
    EXPECT_EQ(help->Browser()->textCursor().selectedText(), "THEQOR16.INI");
    const int first = help->Browser()->textCursor().position();
    int wrapped = -1;
    // FindNext is called up to 50 times, until the cursor returns to the first match's position.
    // Each call must find a match.
    for (int i = 0; i < 50 && wrapped < 0; ++i) {
        ASSERT_TRUE(help->FindNext());
        if (help->Browser()->textCursor().position() == first)
            wrapped = i;
    }
    EXPECT_GE(wrapped, 0) << "the search goes round to the first place again";
    help->FindField()->setText("no such text in the help");
    EXPECT_FALSE(help->FindNext());

    // A web address goes to the desktop.
    FakeOpener opener(0);
    emit help->Browser()->anchorClicked(QUrl("https://example.org/pascal"));
    ASSERT_TRUE(WaitFor([&] { return !opener.Opened().empty(); }));
    EXPECT_EQ(opener.Opened(), "https://example.org/pascal\n");
    // The web link went to the opener, and the page's source is unchanged.
    EXPECT_EQ(help->Browser()->source().toLocalFile(), QOR_SOURCE_DIR "/desktop/qor-16.html");
}

// Runs `show` and returns the message box it opens, as it was shown.
struct SeenBox {
    QString title, text, detail;
    int width = 0;
};
// Polls every 10 ms for an active modal message box, records it and closes it, so a show that
// blocks can return. If no box appears, the fields stay empty and the width stays 0.
SeenBox BoxOf(const std::function<void()>& show) {
    SeenBox seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = {box->windowTitle(), box->text(), box->informativeText(), box->width()};
            box->close();
        }
    });
    poll.start(10);
    show();
    return seen;
}

TEST(WindowErrors, TheErrorBoxHasTheMessageTheDetailAndRoomForItsTitle) {
    SettingsFolder folder;
    TForm1 form;
    form.show();
    // Cleared so that ShowError shows a real message box, which BoxOf then catches.
    Application.ErrorBox = nullptr;
    const SeenBox box =
        BoxOf([] { Application.ShowError("I/O error 2", "/tmp/x.pdf: No such file"); });
    EXPECT_EQ(box.title, "QOR [16b V2.0]");
    EXPECT_EQ(box.text, "I/O error 2");
    EXPECT_EQ(box.detail, "/tmp/x.pdf: No such file");
    // A title bar holds the title and three buttons; the box is wide enough
    // for both even in a title font larger than the box's own.
    const int title = QFontMetrics(form.font()).horizontalAdvance(box.title);
    // Room for the title twice plus 24 pixels for each of three buttons. For example, a title 150
    // pixels wide needs a box of at least 372 pixels.
    EXPECT_GE(box.width, 2 * title + 3 * 24);
}

}  // namespace
