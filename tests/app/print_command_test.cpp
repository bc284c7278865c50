// The print command: the two dialogs, the reset of the job, the dispatch by
// the last three characters of the name, and the outcome on the status line.
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/print_dialogs.h"
#include "engine/event_guard.h"
#include "platform/base/errors.h"
#include "platform/base/short_text.h"
#include "tests/printers/printer_test_support.h"
#include "tests/support/form_bytes.h"
#include "tests/support/settings_fixture.h"

namespace {

using List = std::vector<std::string>;

// The printer chosen in the dialog: the command owns it and lets go of it at
// its end, so it passes everything on to a recording the test keeps.
class ChosenPrinter : public PrinterSurface {
  public:
    // State that outlives every printer the dialog hands out: all drawing lands in `recording`,
    // `finished` and `abandoned` count the Finish and Abandon calls, and `onBeginDoc` runs just
    // after a document is opened.
    struct Log {
        RecordingSurface recording;
        int finished = 0;
        int abandoned = 0;
        int textsBeforeFailure = -1;  // fail the text out after this many; -1 never
        std::function<void()> onBeginDoc;
    };
    // Only a reference is kept, so the Log must outlive the printer; Command owns the Log, and
    // every printer made for one Command writes into the same recording.
    explicit ChosenPrinter(Log& log) : log_(log) {}

    // The check comes before drawing, so the text that fails is never recorded. With a count of 3,
    // three texts pass and the fourth raises I/O error 103. A count of -1 is never 0 and is never
    // lowered, so it never fails.
    void TextOut(int x, int y, const std::string& text) override {
        if (log_.textsBeforeFailure == 0)
            RaiseIOError(103);
        if (log_.textsBeforeFailure > 0)
            --log_.textsBeforeFailure;
        // Target() copies this surface's font into the recording first, so the recorded text
        // carries the font the command set here.
        Target().TextOut(x, y, text);
    }
    // Measurements come from the recording with the same font, so the command lays out pages by
    // the sizes the recording would draw.
    int TextWidth(const std::string& text) override { return Target().TextWidth(text); }
    int TextHeight(const std::string& text) override { return Target().TextHeight(text); }
    int AverageCharWidth() override { return Target().AverageCharWidth(); }
    void Rectangle(int x1, int y1, int x2, int y2) override { Target().Rectangle(x1, y1, x2, y2); }
    void DashedRectangle(int x1, int y1, int x2, int y2) override {
        Target().DashedRectangle(x1, y1, x2, y2);
    }
    void SetClipRect(int x1, int y1, int x2, int y2) override {
        Target().SetClipRect(x1, y1, x2, y2);
    }
    void ResetClip() override { Target().ResetClip(); }
    // The document is opened before the hook runs, so a click queued by the hook meets a command
    // that is already printing.
    void BeginDoc(const std::string& title) override {
        Target().BeginDoc(title);
        if (log_.onBeginDoc)
            log_.onBeginDoc();
    }
    void NewPage() override { Target().NewPage(); }
    void EndDoc() override { Target().EndDoc(); }
    // Finish and Abandon are counted and not forwarded, so the recording keeps everything drawn
    // either way; the counters alone tell completed output from output that was given up.
    void Finish() override { ++log_.finished; }
    void Abandon() override { ++log_.abandoned; }
    // These read the recording directly, without the font copy Target() makes.
    bool Printing() const override { return log_.recording.Printing(); }
    int PageWidth() const override { return log_.recording.PageWidth(); }
    int PageHeight() const override { return log_.recording.PageHeight(); }

  private:
    // Runs before every forwarded call. It copies the font's name, size and style into the
    // recording and returns the recording.
    RecordingSurface& Target() {
        log_.recording.SetFontName(font_.name);
        log_.recording.SetFontSize(font_.size);
        log_.recording.SetFontStyle(font_.style);
        return log_.recording;
    }
    Log& log_;
};

// A window whose two dialogs answer as the test says.
struct Command {
    // Members are built in this order and torn down in reverse, so the form is destroyed before
    // the settings, the job scope and the scratch folder.
    ScratchFolder folder;
    PrintJobScope job;
    SettingsFolder settings;
    TForm1 form;
    ChosenPrinter::Log printer;
    std::optional<std::string> file;  // the open dialog's answer; nothing: cancelled
    bool choosePrinter = true;        // false: the printer dialog is cancelled
    // Counts of how often each dialog ran; tests use them to tell a second command from an ignored
    // click.
    int openDialogs = 0;
    int printDialogs = 0;
    // Runs inside the open dialog before its answer is returned, while the click handler is still
    // in progress.
    std::function<void()> duringOpenDialog;

    // Each window starts with all five option boxes cleared, so a test sees only the options it
    // checks itself.
    Command() {
        for (QCheckBox* box :
             {form.CheckBox1, form.CheckBox2, form.CheckBox3, form.CheckBox4, form.CheckBox5})
            box->setChecked(false);
        // Stands in for the file dialog: it counts the call, runs the hook, then returns `file`,
        // where nullopt means the dialog was cancelled.
        form.OpenDialog1Execute = [this]() -> std::optional<std::string> {
            ++openDialogs;
            if (duringOpenDialog)
                duringOpenDialog();
            return file;
        };
        // Each call makes a new printer on the same Log, so records add up across commands; a
        // nullptr answer means the printer dialog was cancelled.
        form.PrintDialog1Execute = [this]() -> std::unique_ptr<PrinterSurface> {
            ++printDialogs;
            if (!choosePrinter)
                return nullptr;
            return std::make_unique<ChosenPrinter>(printer);
        };
    }

    // A click on Print, through the guard every handler runs in.
    void Click(const std::string& name) {
        // The answer is set before the click because the click handler is what runs both dialogs.
        file = name;
        form.BitBtn1->click();
    }
    std::string Status() const { return form.Edit1->text().toStdString(); }
    // Counts the BeginDoc calls over everything this Command has printed, including earlier
    // clicks.
    int Documents() const { return printer.recording.Count(SurfaceOp::BeginDoc); }
};

// One content for every kind: what each printer makes of it tells them apart.
const std::string AnyKind = Lines({"var", "  U in 'u.pas';", "  " + std::string(100, 'x'), "end."});

// The cases show that the match ignores case and needs no dot, so "pdpr" prints as a project.
// ".pp" counts with its dot: "u.pp" is a unit and "upp" is not. A trailing space, a second
// extension, or a name shorter than the extension prints nothing.
TEST(PrintCommand, DispatchesOnTheLastThreeCharacters) {
    struct Case {
        const char* name;
        const char* kind;  // "project", "unit", "text", "form" or "none"
    };
    const Case cases[] = {
        {"p.dpr", "project"},    {"P.DPR", "project"}, {"p.Dpr", "project"}, {"pdpr", "project"},
        {"u.pas", "unit"},       {"U.PaS", "unit"},    {"i.inc", "unit"},    {"t.txt", "text"},
        {"T.TXT", "text"},       {"f.dfm", "form"},    {"f.DFM", "form"},    {"x.doc", "none"},
        {"noextension", "none"}, {"ab", "none"},       {"a.dp", "none"},     {"a.dpr.bak", "none"},
        {"a.pas ", "none"},      {"p.lpr", "project"}, {"P.LPR", "project"}, {"u.pp", "unit"},
        {"U.PP", "unit"},        {"upp", "none"},      {"f.lfm", "form"},    {"F.LFM", "form"},
        {"p.dpk", "project"},    {"P.DPK", "project"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window, folder and job for each case, so nothing from an earlier case carries
        // over.
        Command command;
        command.folder.Write(c.name, AnyKind);
        command.Click(command.folder.Path(c.name));
        const std::string kind = c.kind;
        const TForm1& form = command.form;

        // Each kind leaves its own trace. A project lists the units it names in ListBox1, and a
        // unit puts its numbered first line in ListBox5. Text wraps: the 102-character third line
        // becomes a 98-character third memo line.
        EXPECT_EQ(form.ListBox1.Items(), kind == "project" ? List{"u.pas"} : List{});
        EXPECT_EQ(form.ListBox5.Items(), kind == "unit" ? List{"1 - var"} : List{});
        const bool wrapped = form.memo1.Count() > 2 && form.memo1.Line(2).size() == 98;
        EXPECT_EQ(wrapped, kind == "text");
        // AnyKind is plain text, so reading it as a binary form fails and nothing is printed.
        if (kind == "none") {
            EXPECT_EQ(command.Status(), "Can't print this file...");
            EXPECT_EQ(command.Documents(), 0);
        } else if (kind == "form") {
            EXPECT_EQ(command.Status(), "Unexpected ERROR!") << "the text is no binary form";
            EXPECT_EQ(command.Documents(), 0);
        } else {
            EXPECT_EQ(command.Status(), "Done!");
            EXPECT_EQ(command.Documents(), 1);
        }
        // Whatever the kind, even one that prints nothing, the gauge returns to 0, the printer is
        // completed once and then released, and the running flag is cleared.
        EXPECT_EQ(form.Gauge1->value(), 0);
        EXPECT_EQ(command.printer.finished, 1) << "the printer's output is completed once";
        EXPECT_EQ(form.Printer, nullptr) << "the command lets go of its printer";
        EXPECT_FALSE(form.CommandRunning);
        EXPECT_TRUE(command.settings.errors.empty());
    }
}

// FileName and HeaderTitle both hold the full chosen path and NameLength its length in bytes.
// FileExt keeps the extension's own case, "Txt".
TEST(PrintCommand, SetsTheJobFromTheChosenName) {
    Command command;
    const std::string name = command.folder.Path("Notes.Txt");
    command.folder.Write("Notes.Txt", Lines({"one"}));
    command.Click(name);
    EXPECT_EQ(PrintJob.FileName, name);
    EXPECT_EQ(PrintJob.HeaderTitle, name);
    EXPECT_EQ(PrintJob.NameLength, static_cast<int>(name.size()));
    EXPECT_EQ(PrintJob.FileExt, "Txt");
    EXPECT_EQ(command.Status(), "Done!");
}

// Every list, the memo, the status, the gauge and the job are first set to marked values, so any
// reset or print would show.
TEST(PrintCommand, CancellingEitherDialogChangesNothing) {
    for (const bool cancelFile : {true, false}) {
        SCOPED_TRACE(cancelFile ? "file dialog" : "printer dialog");
        Command command;
        command.folder.Write("u.pas", Lines({"var"}));
        TForm1& form = command.form;
        for (WorkList* list : {&form.ListBox1, &form.ListBox2, &form.ListBox3, &form.ListBox4,
                               &form.ListBox5, &form.ListBox6})
            list->Add("kept");
        form.memo1.Append("kept");
        form.SetStatus("as it was");
        form.Gauge1->setValue(42);
        // These job values differ from what a new command would set, so any reset would show.
        PrintJob.RunningPage = 7;
        PrintJob.FileName = "earlier.pas";

        command.file = cancelFile ? std::nullopt : std::optional(command.folder.Path("u.pas"));
        // With cancelFile true the file answer is nullopt and the printer dialog is never reached.
        // With it false a file is chosen and the printer dialog is cancelled.
        command.choosePrinter = cancelFile;
        form.BitBtn1->click();

        EXPECT_EQ(command.openDialogs, 1);
        EXPECT_EQ(command.printDialogs, cancelFile ? 0 : 1);
        for (const WorkList* list : {&form.ListBox1, &form.ListBox2, &form.ListBox3, &form.ListBox4,
                                     &form.ListBox5, &form.ListBox6})
            EXPECT_EQ(list->Items(), List{"kept"});
        EXPECT_EQ(BufferLines(form.memo1), List{"kept"});
        EXPECT_EQ(command.Status(), "as it was");
        EXPECT_EQ(form.Gauge1->value(), 42);
        EXPECT_EQ(PrintJob.RunningPage, 7);
        EXPECT_EQ(PrintJob.FileName, "earlier.pas");
        EXPECT_EQ(command.Documents(), 0);
        EXPECT_FALSE(form.CommandRunning);
    }
}

// Every case ends with the gauge at 0 and no error in the settings, whatever text the status line
// shows.
TEST(PrintCommand, ErrorTextsStayDoneOtherwise) {
    struct Case {
        const char* what;
        std::function<void(ScratchFolder&)> files;
        const char* chosen;  // empty: a long path made in the test
        std::string status;  // with the scratch folder's path in front when it starts with '/'
    };
    // In a project the last message wins. A missing form for the only unit leaves its error, shown
    // with the bare name, while a later unit that prints replaces it with "Done!".
    const Case cases[] = {
        {"a missing form file", [](ScratchFolder&) {}, "gone.dfm", "/gone.dfm file not find!"},
        {"a unit whose form is missing",
         [](ScratchFolder& f) { f.Write("u.pas", Lines({"unit U;"})); }, "u.pas",
         "/u.DFM file not find!"},
        {"a project whose last unit's form is missing",
         [](ScratchFolder& f) {
             f.Write("p.dpr", Lines({"uses", "  A in 'a.pas';"}));
             f.Write("a.pas", Lines({"unit A;"}));
         },
         "p.dpr", "a.DFM file not find!"},
        {"a project whose later unit was loaded after the missing form",
         [](ScratchFolder& f) {
             f.Write("p.dpr", Lines({"uses", "  A in 'a.pas',", "  B in 'b.pas';"}));
             f.Write("a.pas", Lines({"unit A;"}));
             f.CopyIn(SourceData("forms/MainSDI.dfm"), "b.DFM");
             f.Write("b.pas", Lines({"unit B;"}));
         },
         "p.dpr", "Done!"},
        {"a form that is no binary form", [](ScratchFolder& f) { f.Write("f.dfm", "text"); },
         "f.dfm", "Unexpected ERROR!"},
        {"a long path cuts the missing-form message", [](ScratchFolder&) {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Command command;
        // The same option is checked in every case, so the cases differ only in their files and
        // the chosen name.
        command.form.CheckBox1->setChecked(true);
        c.files(command.folder);
        std::string chosen = command.folder.Path(c.chosen);
        // The empty name builds a path of exactly 250 characters. If Path("d/") were 30 characters
        // long, 216 'n's and ".dfm" follow. The message is 250 + 15 = 265 characters, and cutting
        // it at 255 leaves the path and " file".
        if (*c.chosen == '\0') {
            // A path of 250 characters: the message is cut after " file".
            chosen = command.folder.Path("d/");
            chosen += std::string(250 - chosen.size() - 4, 'n') + ".dfm";
        }
        command.Click(chosen);
        std::string expected = c.status;
        // An empty status is derived from the long path. One starting with '/' has the scratch
        // folder's path put in front, and any other is compared as written.
        if (expected.empty())
            expected = (chosen + " file not find!").substr(0, 255);
        else if (expected[0] == '/')
            expected = command.folder.Path(expected.substr(1));
        EXPECT_EQ(command.Status(), expected);
        EXPECT_EQ(command.form.Gauge1->value(), 0);
        EXPECT_TRUE(command.settings.errors.empty());
    }
}

// The second click checks that a command ended by an error still releases the printer and clears
// the running flag. The next command then starts from a fresh job, memo and lists.
TEST(PrintCommand, AFailedCommandEndsWithItsErrorAndTheNextStartsClean) {
    Command command;
    // The project's second unit is too large to be a source (sparse: it takes no room).
    command.folder.Write("p.dpr", Lines({"uses", "  A in 'a.pas',", "  B in 'big.pas';"}));
    command.folder.Write("a.pas", Lines({"var", "  X: Integer;"}));
    command.folder.Write("big.pas", "");
    // 65 << 20 bytes is 65 MiB, just over the 64 MiB limit named in the error.
    ASSERT_TRUE(QFile(QString::fromStdString(command.folder.Path("big.pas"))).resize(65 << 20));
    command.Click(command.folder.Path("p.dpr"));

    // The error is reported once, and both documents opened before it, the project and a.pas, are
    // closed. ListBox1 already holds both units.
    ASSERT_EQ(command.settings.errors.size(), 1u);
    EXPECT_EQ(command.settings.errors[0], "Text greater than 64 MiB: big.pas");
    EXPECT_EQ(command.Documents(), 2);
    EXPECT_EQ(command.printer.recording.Count(SurfaceOp::EndDoc), 2);
    EXPECT_NE(command.Status(), "Done!");
    EXPECT_EQ(command.form.ListBox1.Items(), (List{"a.pas", "big.pas"}));
    EXPECT_GT(PrintJob.RunningPage, 1);
    EXPECT_EQ(command.form.Printer, nullptr);
    EXPECT_FALSE(command.form.CommandRunning);

    // notes.doc is never written: the name alone rejects it, before any reading.
    command.Click(command.folder.Path("notes.doc"));
    EXPECT_EQ(command.openDialogs, 2) << "the second click was not ignored";
    EXPECT_EQ(command.Status(), "Can't print this file...");
    EXPECT_EQ(PrintJob.RunningPage, 1);
    EXPECT_EQ(PrintJob.LineCount, 0);
    EXPECT_EQ(command.form.memo1.Count(), 0);
    for (const WorkList* list : {&command.form.ListBox1, &command.form.ListBox5})
        EXPECT_TRUE(list->Empty());
}

// The failed command's output is given up, not completed: a PDF file keeps
// the earlier file.
TEST(PrintCommand, APrinterFailureEndsTheOpenDocumentAndGivesTheOutputUp) {
    Command command;
    command.form.CheckBox2->setChecked(true);
    command.folder.Write("t.txt", Lines({"one", "two", "three"}));
    // Texts are counted in drawing order, so the fourth text, "two", raises.
    command.printer.textsBeforeFailure = 3;  // header, footer, "one"
    command.Click(command.folder.Path("t.txt"));
    ASSERT_EQ(command.settings.errors.size(), 1u);
    // The I/O error raised by the printer is the text stored in the settings errors.
    EXPECT_EQ(command.settings.errors[0], "I/O error 103");
    EXPECT_EQ(command.Documents(), 1);
    EXPECT_EQ(command.printer.recording.Count(SurfaceOp::EndDoc), 1);
    // The open document is still closed, with one BeginDoc, one EndDoc and printing off. The
    // output is abandoned once and never finished.
    EXPECT_FALSE(command.printer.recording.Printing());
    EXPECT_EQ(command.printer.finished, 0);
    EXPECT_EQ(command.printer.abandoned, 1);
    EXPECT_EQ(command.form.Printer, nullptr);
    EXPECT_FALSE(command.form.Panel1->isHidden()) << "the options panel is back";
}

// Form file bytes: a form whose one table names EMPLOYEE.DB beside it.
std::string FormNamingEmployeeTable() {
    // Puts the length in one byte before the text, so a text longer than 255 bytes would wrap;
    // every text given here is short.
    auto shortText = [](std::string_view text) {
        return static_cast<char>(text.size()) + std::string(text);
    };
    const std::string table = shortText("TTable") + shortText("T") + shortText("TableName") +
                              "\x06" + shortText("EMPLOYEE.DB") + '\0' + '\0';
    const std::string stream =
        "TPF0" + shortText("TForm1") + shortText("Form1") + '\0' + table + '\0';
    // The stream's length in four bytes, lowest byte first; for a 60-byte stream they are 60, 0,
    // 0, 0.
    std::string size;
    for (int i = 0; i < 4; ++i)
        size += static_cast<char>(stream.size() >> (8 * i) & 0xFF);
    // Fixed leading bytes and the class name, then the length, then the stream itself.
    return std::string("\xFF\x0A\x00", 3) + "TFORM1" + '\0' + "\x30\x10" + size + stream;
}

// The unit's 60 lines take two pages. Each document's own page count starts again, while the
// running page goes 1 to 6 over all six pages.
TEST(PrintCommand, TheRunningPageCountsOnAcrossEveryDocument) {
    Command command;
    for (QCheckBox* box : {command.form.CheckBox2, command.form.CheckBox4, command.form.CheckBox5})
        box->setChecked(true);
    command.folder.Write("p.dpr", Lines({"uses", "  A in 'a.pas';"}));
    std::string unit;
    for (int i = 0; i < 60; ++i)
        unit += "x := 1;\r\n";
    command.folder.Write("a.pas", unit);
    command.folder.Write("a.DFM", FormNamingEmployeeTable());
    command.folder.CopyIn(SourceData("tables/EMPLOYEE.DB"), "EMPLOYEE.DB");
    const std::string project = command.folder.Path("p.dpr");
    command.Click(project);

    EXPECT_EQ(command.Status(), "Done!");
    EXPECT_EQ(command.Documents(), 5) << "project, unit, summary, form, table";
    const List headers = Headers(command.printer.recording);
    const List expected = {
        "[UNIT PAGE 1 OF 1] [" + UpperAscii(project) + " -",
        "[UNIT PAGE 1 OF 2] [A.PAS -",
        "[UNIT PAGE 2 OF 2] [A.PAS -",
        "[UNIT PAGE 1 OF 1] [SUMMARY -",
        "[UNIT PAGE 1 OF 1] [A.DFM -",
        "[UNIT PAGE 1 OF 1] [EMPLOYEE.DB -",
    };
    ASSERT_EQ(headers.size(), expected.size());
    for (std::size_t i = 0; i < headers.size(); ++i) {
        SCOPED_TRACE(i);
        // Each header is checked twice: its start for the document and page, its end for the
        // running page number.
        EXPECT_EQ(headers[i].substr(0, expected[i].size()), expected[i]);
        EXPECT_TRUE(headers[i].ends_with("[RUNNING PAGE #" + std::to_string(i + 1) + "]"))
            << headers[i];
    }
    // No a.$$$ file is left in the folder once the command ends.
    EXPECT_FALSE(command.folder.Exists("a.$$$"));
}

// The nested call runs while the first command waits in its open dialog. Being ignored means only
// one open dialog and one printer dialog run, and the first command still prints both unit lines.
TEST(PrintCommand, AClickOnPrintWhileACommandRunsIsIgnored) {
    Command command;
    command.folder.Write("u.pas", Lines({"var", "  X: Integer;"}));
    // The check on openDialogs keeps the nested call from repeating if a second dialog ever
    // opened.
    command.duringOpenDialog = [&command] {
        if (command.openDialogs == 1)
            command.form.BitBtn1Click();
    };
    command.Click(command.folder.Path("u.pas"));
    EXPECT_EQ(command.openDialogs, 1);
    EXPECT_EQ(command.printDialogs, 1);
    EXPECT_EQ(command.Status(), "Done!");
    EXPECT_EQ(command.form.ListBox5.Items(), (List{"1 - var", "  X: Integer;"}));
}

TEST(PrintCommand, AFailedExitWhileACommandRunsLeavesItsDocumentAlone) {
    Command command;
    command.folder.Write("u.pas", Lines({"var", "  X: Integer;"}));
    // A folder where the settings file should be: Exit cannot write it.
    const QString ini = QString::fromStdString(command.settings.IniPath());
    // The directory is made only if the settings file was removed first, leaving a folder in its
    // place so writing it fails.
    ASSERT_TRUE(QFile::remove(ini) && QDir().mkpath(ini));
    // Delivered when the first page header lets the window process its messages.
    command.printer.onBeginDoc = [&command] {
        QMetaObject::invokeMethod(command.form.BitBtn3, "click", Qt::QueuedConnection);
    };
    command.Click(command.folder.Path("u.pas"));

    EXPECT_EQ(command.settings.errors, List{"Unable to write to " + command.settings.IniPath()})
        << "the command itself did not fail";
    EXPECT_EQ(command.Status(), "Done!");
    EXPECT_EQ(command.Documents(), 1);
    EXPECT_EQ(command.printer.recording.Count(SurfaceOp::EndDoc), 1);
    EXPECT_EQ(TextsOf(PrintedLines(command.printer.recording)), (List{"var", "  X: Integer;"}));
}

// The 70 lines fill two pages. The click queued at BeginDoc arrives while the command is running
// and stops it, so the output is dropped and Label7 shows "1".
TEST(PrintCommand, AClickDeliveredWhileTheWindowProcessesMessagesStopsThePrint) {
    Command command;
    std::string twoPages;
    for (int i = 0; i < 70; ++i)
        twoPages += "  X: Integer;\r\n";
    command.folder.Write("u.pas", twoPages);
    bool clickedWhileRunning = false;
    // The or keeps the flag true once any click came while running. The first click, made by Click
    // before the command starts, leaves it false.
    QObject::connect(command.form.BitBtn1, &QPushButton::clicked, [&] {
        clickedWhileRunning = clickedWhileRunning || command.form.CommandRunning;
    });
    // Queued after the dialogs, delivered when the command lets the window
    // process its messages: while it prints, Print is Stop.
    command.printer.onBeginDoc = [&command] {
        QMetaObject::invokeMethod(command.form.BitBtn1, "click", Qt::QueuedConnection);
    };
    command.Click(command.folder.Path("u.pas"));
    EXPECT_TRUE(clickedWhileRunning);
    EXPECT_EQ(command.openDialogs, 1) << "no second command";
    EXPECT_EQ(command.Status(), "The print was stopped.");
    EXPECT_EQ(command.printer.finished, 0) << "the output is dropped, not completed";
    EXPECT_EQ(command.form.Label7->text(), "1") << "stopped at the second page";
    // Delivers whatever is still queued before the window and printer records go out of scope.
    QCoreApplication::processEvents();
}

// A binary form whose table component names `table` (Windows-1252 bytes).
std::string BinaryFormNaming(const std::string& table) {
    // Same layout as FormNamingEmployeeTable, built with the shared Short and WithHeader helpers.
    const std::string component =
        Short("TTable") + Short("T") + Short("TableName") + "\x06" + Short(table) + '\0' + '\0';
    return WithHeader("TPF0" + Short("TForm1") + Short("Form1") + '\0' + component + '\0');
}

// Each name's project, unit, form and table all print in order. The status line shows every file
// name whole, and headers uppercase the names by Unicode rules.
TEST(PrintCommand, NamesInAnyScriptPrintWithTheirUnitsFormAndTable) {
    struct Case {
        const char* name;
        bool binaryForm;  // the form a binary .DFM naming the table in Windows-1252, else a .lfm
    };
    const Case cases[] = {
        {"Магазин", false}, {"商店", false}, {"Κατάστημα", false},
        {"my shop", false}, {"café", true},  {"Ünïcödé ß", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Command command;
        command.form.CheckBox5->setChecked(true);  // and with it "Include DFM"
        const std::string name = c.name;
        const std::string folder = name + "/";
        command.folder.Write(
            folder + name + ".dpr",
            Lines({"program P;", "uses", "  U in '" + name + "1.pas' {Form1};", "begin", "end."}));
        command.folder.Write(folder + name + "1.pas",
                             Lines({"unit U;", "{ " + name + " }", "end."}));
        if (c.binaryForm) {
            // The form names the table with a Windows-1252 byte, while the table file is written
            // under its UTF-8 name, so the name must be converted to find the table.
            command.folder.Write(folder + name + "1.DFM", BinaryFormNaming("caf\xE9.DB"));
        } else {
            command.folder.Write(
                folder + name + "1.lfm",
                Lines({"object Form1: TForm1", "  Caption = '" + name + "'", "  object T: TTable",
                       "    TableName = '" + name + ".DB'", "  end", "end"}));
        }
        command.folder.CopyIn(SourceData("tables/EMPLOYEE.DB"), folder + name + ".DB");
        List statuses;
        // Keeps every status in order and checks, as each one is set, that the edit shows that
        // exact text.
        command.form.StatusObserver = [&statuses, &command](const std::string& text) {
            statuses.push_back(text);
            // The status line shows it whole, in its own letters.
            EXPECT_EQ(command.form.Edit1->text(), QString::fromStdString(text));
        };
        // Through the dialog's own last step, as the window takes a chosen file.
        const QString typed = QString::fromStdString(command.folder.Path(folder + name + ".dpr"));
        // This replaces Command's counting dialog, so openDialogs stays 0 here, and the name
        // passes through ChosenFile as a typed name would.
        command.form.OpenDialog1Execute = [&typed] { return ChosenFile(typed); };
        command.form.BitBtn1->click();

        const std::string project = command.folder.Path(folder + name + ".dpr");
        EXPECT_EQ(command.Status(), "Done!");
        EXPECT_TRUE(command.settings.errors.empty())
            << ::testing::PrintToString(command.settings.errors);
        // The project's folder becomes the current directory.
        EXPECT_EQ(QDir::currentPath().toStdString(), command.folder.Path(name));
        EXPECT_EQ(command.form.ListBox1.Items(), List{name + "1.pas"});
        EXPECT_EQ(command.form.ListBox2.Items(), List{name + ".DB"});
        const std::string formName = name + (c.binaryForm ? "1.DFM" : "1.lfm");
        // One status per file, in the order printed, then "Done!".
        EXPECT_EQ(statuses, (List{project, name + "1.pas", formName, name + ".DB", "Done!"}));
        EXPECT_EQ(command.Documents(), 4) << "project, unit, form, table";
        const List headers = Headers(command.printer.recording);
        ASSERT_EQ(headers.size(), 4u);
        // Qt uppercases by Unicode rules, so non-ASCII names such as "Магазин" are uppercased too,
        // unlike the ASCII-only UpperAscii.
        const auto upper = [](const std::string& text) {
            return QString::fromStdString(text).toUpper().toStdString();
        };
        EXPECT_TRUE(headers[0].starts_with("[UNIT PAGE 1 OF 1] [" + upper(project) + " - "))
            << headers[0];
        EXPECT_TRUE(headers[1].starts_with("[UNIT PAGE 1 OF 1] [" + upper(name) + "1.PAS - "));
        EXPECT_TRUE(headers[2].starts_with("[UNIT PAGE 1 OF 1] [" + upper(formName) + " - "));
        EXPECT_TRUE(headers[3].starts_with("[UNIT PAGE 1 OF 1] [" + upper(name) + ".DB - "));
        const List printed = TextsOf(PrintedLines(command.printer.recording));
        EXPECT_NE(std::find(printed.begin(), printed.end(), "{ " + name + " }"), printed.end())
            << ::testing::PrintToString(printed);
    }
}

// The current folder is set to another folder that has its own UNIT1.PAS. Printing the shop's unit
// shows that units are looked up in the folder actually found, not the earlier current one.
TEST(PrintCommand, APathTypedInAnotherCaseMakesTheFoundFolderCurrent) {
    Command command;
    command.folder.Write("shop2/SHOP.DPR", Lines({"uses", "  U in 'UNIT1.PAS';"}));
    command.folder.Write("shop2/UNIT1.PAS", Lines({"{ the shop's unit }"}));
    command.folder.Write("other/UNIT1.PAS", Lines({"{ a unit of another folder }"}));
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(command.folder.Path("other"))));
    const QString typed = QString::fromStdString(command.folder.Path("SHOP2/SHOP.DPR"));
    command.form.OpenDialog1Execute = [&typed] { return ChosenFile(typed); };
    command.form.BitBtn1->click();

    EXPECT_EQ(command.Status(), "Done!");
    EXPECT_EQ(QDir::currentPath().toStdString(), command.folder.Path("shop2"));
    EXPECT_EQ(PrintJob.HeaderTitle, "UNIT1.PAS");
    // The first 20 characters are "[UNIT PAGE 1 OF 1] [". What follows is the path as typed,
    // uppercased, not the case found on disk.
    EXPECT_EQ(Headers(command.printer.recording)[0].substr(0, 20 + typed.size()),
              "[UNIT PAGE 1 OF 1] [" + UpperAscii(typed.toStdString()));
    const List printed = TextsOf(PrintedLines(command.printer.recording));
    EXPECT_EQ(printed.back(), "{ the shop's unit }");
}

// Six 40-character folders make 246 characters before the file name, so each path is over 255
// characters. The job keeps the full path, while the title is cut to 255 characters with an
// ellipsis in the middle.
TEST(PrintCommand, APathLongerThan255CharactersIsPrintedAndOnlyItsShownFoldersAreShortened) {
    for (const char* extension : {".txt", ".pas", ".dfm"}) {
        SCOPED_TRACE(extension);
        Command command;
        std::string relative;
        for (int i = 0; i < 6; ++i)
            relative += std::string(40, static_cast<char>('a' + i)) + "/";
        // Two bytes a character: the name is cut by characters, never inside one.
        relative += "ééééé" + std::string(extension);
        // The .dfm case gets a text form so that it prints; the others get one line of text.
        command.folder.Write(relative, std::string(extension) == ".dfm"
                                           ? Lines({"object Form1: TForm1", "end"})
                                           : Lines({"x"}));
        const std::string path = command.folder.Path(relative);
        // Counted in characters, not bytes, since each é takes two bytes.
        ASSERT_GT(CharacterCount(path), 255u);
        command.Click(path);

        EXPECT_EQ(command.Status(), "Done!");
        EXPECT_EQ(command.Documents(), 1);
        EXPECT_EQ(PrintJob.FileName, path);
        // The shown name keeps its start and the file's own name, the middle of the folders gone.
        const std::string& title = PrintJob.HeaderTitle;
        EXPECT_EQ(CharacterCount(title), 255u);
        EXPECT_EQ(title.substr(0, 40), path.substr(0, 40));
        const std::string name = "/ééééé" + std::string(extension);
        EXPECT_EQ(title.substr(title.size() - name.size()), name);
        EXPECT_NE(title.find("\u2026"), std::string::npos);
        EXPECT_EQ(PrintJob.FileExt, std::string(extension).substr(1));
    }
}

// The .lpr project prints its .pp unit and that unit's .lfm form, which makes three documents. The
// form's byte-order mark does not reach the printed lines.
TEST(PrintCommand, ALazarusProjectPrintsItsPpUnitAndTheUnitsLfmForm) {
    Command command;
    command.form.CheckBox1->setChecked(true);
    command.folder.Write("project1.lpr", Lines({"program project1;", "uses",
                                                "  Unit1 in 'unit1.pp';", "begin", "end."}));
    command.folder.Write("unit1.pp", Lines({"unit Unit1;", "interface", "end."}));
    command.folder.Write("unit1.lfm", "\xEF\xBB\xBF" + Lines({"object Form1: TForm1",
                                                              "  Caption = 'Fenêtre'", "end"}));
    command.Click(command.folder.Path("project1.lpr"));

    EXPECT_EQ(command.Status(), "Done!");
    EXPECT_EQ(command.Documents(), 3);
    const List headers = Headers(command.printer.recording);
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_TRUE(headers[1].starts_with("[UNIT PAGE 1 OF 1] [UNIT1.PP - "));
    EXPECT_TRUE(headers[2].starts_with("[UNIT PAGE 1 OF 1] [UNIT1.LFM - "));
    const List printed = TextsOf(PrintedLines(command.printer.recording));
    EXPECT_EQ(List(printed.end() - 3, printed.end()),
              (List{"object Form1: TForm1", "  Caption = 'Fenêtre'", "end"}));

    // A .DFM of the same name comes first.
    command.folder.Write("unit1.DFM",
                         WithHeader("TPF0" + Short("TForm1") + Short("Form1") + '\0' + '\0'));
    // Printing the unit alone now picks the .DFM over the .lfm of the same name, as the last
    // header shows.
    command.Click(command.folder.Path("unit1.pp"));
    EXPECT_EQ(command.Status(), "Done!");
    const std::string header = Headers(command.printer.recording).back();
    EXPECT_NE(header.find("/UNIT1.DFM - "), std::string::npos) << header;
}

// A package file prints as text and then its unit. A project file cut off mid-XML is reported as
// damaged and prints nothing.
TEST(PrintCommand, TheProjectFilesOfTodaysIdesPrintAndADamagedOneIsAnError) {
    Command command;
    command.folder.Write("tools.lpk", R"(<?xml version="1.0"?>
<CONFIG><Package><Files><Item1><Filename Value="a.pas"/><Type Value="Unit"/></Item1></Files>
</Package></CONFIG>
)");
    command.folder.Write("a.pas", Lines({"unit A;", "end."}));
    command.Click(command.folder.Path("tools.lpk"));
    EXPECT_EQ(command.Status(), "Done!");
    EXPECT_EQ(command.Documents(), 2) << "the package as text, then its unit";
    EXPECT_TRUE(command.settings.errors.empty());

    command.folder.Write("p.lpi", "<CONFIG><ProjectOptions>");
    command.Click(command.folder.Path("p.lpi"));
    ASSERT_EQ(command.settings.errors.size(), 1u);
    EXPECT_EQ(command.settings.errors[0], command.folder.Path("p.lpi") + ": damaged project file");
    // Documents counts over both clicks, so 2 means the damaged file added none.
    EXPECT_EQ(command.Documents(), 2) << "nothing more printed";
    // After the error the status line still shows the path of the file being read.
    EXPECT_EQ(command.Status(), command.folder.Path("p.lpi")) << "the file it was reading";
}

}  // namespace
