/*
 * Builds the main window and connects its controls to the print command. The constructor lays out
 * fixed-position controls scaled from a 120-dpi design, then installs the open- and print-dialog
 * steps as OpenDialog1Execute and PrintDialog1Execute. Buttons and keys run their handlers through
 * RunGuarded, so an error shows a box and the window carries on. PrintFile swaps the open-dialog
 * step for one that returns a given path; this is how dropped files and command-line files skip
 * the dialog. During a command, the options panel is hidden and Print reads Stop, so a click or
 * Escape sets StopRequested. Afterwards, ReportCommand shows the left-out files and, if a fresh
 * PDF was written, the PDF notice.
 */
#include "app/main_window.h"

#include <cmath>

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include "app/about_box.h"
#include "app/command_reports.h"
#include "app/gauge_bar.h"
#include "app/message_boxes.h"
#include "app/print_dialogs.h"
#include "app/window_palette.h"
#include "app/window_pictures.h"
#include "engine/event_guard.h"
#include "platform/base/application.h"
#include "platform/base/file_names.h"
#include "platform/fonts/printer_fonts.h"
#include "printers/print_command.h"

// The live main window. main sets it, and the destructor clears it.
TForm1* Form1 = nullptr;

namespace {

// Positions are given for a display of 120 pixels per inch.
class Scaler {
  public:
    // For example, at 96 dpi the factor is 0.8, so the window's 419 by 161 becomes lround(335.2) =
    // 335 by lround(128.8) = 129 pixels.
    explicit Scaler(const QWidget* window) : factor_(window->logicalDpiX() / 120.0) {}
    int operator()(int value) const { return static_cast<int>(std::lround(value * factor_)); }
    void Place(QWidget* widget, int left, int top, int width, int height) const {
        widget->setGeometry((*this)(left), (*this)(top), (*this)(width), (*this)(height));
    }

  private:
    double factor_;
};

// Used as both the window title and the program title that the message boxes take.
const char* const Caption = "QOR [16b V2.0]";
const QColor DisabledCaption(0x80, 0x80, 0x80);
const QColor OptionsPanelColour(0xd4, 0xd0, 0xc8);  // active window border
const QColor FailedStatusText(0xb0, 0, 0);

// The single local file a drag brings, or nothing.
QString DraggedFile(const QMimeData* data) {
    // No data, several URLs, or a non-local URL all give an empty string, which the drag handlers
    // treat as a refusal.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QFont ArialFont(bool bold) {
    SurfaceFont font{"Arial", 10, bold ? StyleBold : 0};
    return PrinterFont(font);
}

// Captions take their colours from the palette, not a style sheet: a style
// sheet would draw the control in the desktop's colours, not the window's.
QPushButton* MakeButton(QWidget* parent, const QString& caption, const QColor& colour,
                        const QIcon& picture, const QString& hint) {
    auto* button = new QPushButton(picture, caption, parent);
    button->setFont(ArialFont(true));
    QPalette palette = parent->palette();
    palette.setColor(QPalette::ButtonText,
                     ReadableOn(colour, palette.color(QPalette::Active, QPalette::Button)));
    button->setPalette(palette);
    button->setToolTip(hint);
    button->setIconSize(QSize(16, 16));
    return button;
}

QCheckBox* MakeBox(QWidget* parent, const QString& caption, const QColor& colour,
                   const QString& hint) {
    auto* box = new QCheckBox(caption, parent);
    box->setFont(ArialFont(true));
    QPalette palette = parent->palette();
    const QColor readable = ReadableOn(colour, palette.color(QPalette::Window));
    palette.setColor(QPalette::Active, QPalette::WindowText, readable);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, readable);
    // A disabled box shows its caption in the grey of disabled text.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, DisabledCaption);
    box->setPalette(palette);
    box->setToolTip(hint);
    return box;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setFont(ArialFont(false));
    return label;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    CreateControls();
    // The print dialog proposes a PDF named after the file the open dialog chose.
    OpenDialog1Execute = [this] {
        auto file = RunOpenDialog1(this);
        // A cancelled open dialog leaves the chosen file empty, so the print dialog then has no
        // file name to propose.
        chosenFile_ = file.value_or("");
        return file;
    };
    // The print dialog gets PdfTarget to fill in; ReportCommand reads it after the command.
    PrintDialog1Execute = [this] { return RunPrintDialog1(this, chosenFile_, &PdfTarget); };
    // FormCreate runs only after every control exists. Under the guard, an error there shows a box
    // instead of ending construction.
    RunGuarded([this] { FormCreate(); });
}

TForm1::~TForm1() {
    // The global is cleared only while it still names this window.
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::CreateControls() {
    setWindowTitle(QString::fromLatin1(Caption));
    Application.Title = Caption;  // the title of the program's message boxes
    InstallWindowBoxes(this);
    setWindowIcon(ProgramIcon());
    // Single fixed border with a minimise button only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(ArialFont(false));
    // Every colour is the window's own, whatever the desktop's theme.
    QPalette windowPalette = WindowPalette();
    windowPalette.setColor(QPalette::WindowText, Qt::black);
    setPalette(windowPalette);

    const Scaler px(this);
    // The size is fixed because every control sits at an absolute position; nothing reflows.
    setFixedSize(px(419), px(161));

    Gauge1 = new GaugeBar(this);
    px.Place(Gauge1, 8, 40, 401, 27);
    Gauge1->setFont(ArialFont(false));

    Edit1 = new QLineEdit(this);
    px.Place(Edit1, 8, 8, 401, 27);
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Edit1->setToolTip(QStringLiteral("Shows the file being print only."));
    // The failure mark is a trailing icon in the status line, hidden until MarkPrintFailed shows
    // it.
    FailedMark = Edit1->addAction(FailedPicture(), QLineEdit::TrailingPosition);
    FailedMark->setVisible(false);

    Panel2 = new QFrame(this);
    // Panel2 holds the page, line and file counters. Panel1, created later, lies over it at the
    // same place, so the counters show only while Panel1 is hidden during a print.
    px.Place(Panel2, 8, 72, 297, 81);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label2 = MakeLabel(Panel2, QStringLiteral("Page(s):"));
    Label3 = MakeLabel(Panel2, QStringLiteral("Lines    :"));
    Label4 = MakeLabel(Panel2, QStringLiteral("Printing Page:"));
    Label5 = MakeLabel(Panel2, QString());
    Label6 = MakeLabel(Panel2, QString());
    Label7 = MakeLabel(Panel2, QString());
    const struct {
        QLabel* label;
        int left, top;
    } labels[] = {{Label2, 16, 8},  {Label3, 16, 32},  {Label4, 16, 56},
                  {Label5, 128, 8}, {Label6, 128, 32}, {Label7, 128, 56}};
    for (const auto& l : labels)
        px.Place(l.label, l.left, l.top, 150, 20);
    // "File 12 of 48" at the right of the pages' row.
    FileCountLabel = MakeLabel(Panel2, QString());
    FileCountLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    px.Place(FileCountLabel, 180, 8, 110, 20);

    Panel1 = new QFrame(this);
    // Panel1 is wider than Panel2, which it covers. Its own background colour is filled in so that
    // Panel2 does not show through.
    px.Place(Panel1, 8, 72, 318, 81);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setAutoFillBackground(true);
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, OptionsPanelColour);
    Panel1->setPalette(panelPalette);
    Panel1->setFont(ArialFont(true));
    CheckBox1 = MakeBox(Panel1, QStringLiteral("Include DFM"), QColor(0x80, 0, 0),
                        QStringLiteral("Print DFM file eith the Pascal file."));
    CheckBox2 = MakeBox(Panel1, QStringLiteral("Boxes"), QColor(0, 0, 0x80),
                        QStringLiteral("Print a box around the page."));
    CheckBox3 = MakeBox(Panel1, QStringLiteral("Numbered"), QColor(0, 0x80, 0),
                        QStringLiteral("Print line number."));
    CheckBox4 = MakeBox(Panel1, QStringLiteral("Summary"), QColor(0x80, 0, 0x80),
                        QStringLiteral("Print summary of the Pascal file."));
    CheckBox5 = MakeBox(Panel1, QStringLiteral("DB Structure"), QColor(0, 0, 0xff),
                        QStringLiteral("Print DB structure if using a DB."));
    CheckBox6 = MakeBox(Panel1, QStringLiteral("Form"), QColor(0, 0x80, 0x80),
                        QStringLiteral("Print Form layout"));
    px.Place(CheckBox1, 5, 6, 139, 17);
    px.Place(CheckBox2, 5, 32, 97, 17);
    px.Place(CheckBox3, 5, 58, 131, 17);
    px.Place(CheckBox4, 166, 4, 115, 17);
    px.Place(CheckBox5, 167, 31, 141, 17);
    px.Place(CheckBox6, 168, 58, 106, 17);

    BitBtn1 = MakeButton(this, QStringLiteral("&Print"), QColor(0, 0x80, 0), PrintPicture(),
                         QStringLiteral("To start picking file to Print."));
    BitBtn2 = MakeButton(this, QStringLiteral("&Help"), QColor(0xff, 0, 0xff), HelpPicture(),
                         QStringLiteral("More Help?"));
    BitBtn3 = MakeButton(this, QStringLiteral("&Exit"), QColor(0xff, 0, 0), ExitPicture(),
                         QStringLiteral("Exit the program."));
    px.Place(BitBtn1, 333, 74, 75, 25);
    px.Place(BitBtn2, 333, 99, 75, 25);
    px.Place(BitBtn3, 333, 125, 75, 25);

    // Tab moves through the three buttons first, then through the six option boxes in order.
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, CheckBox1);
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, CheckBox3);
    setTabOrder(CheckBox3, CheckBox4);
    setTabOrder(CheckBox4, CheckBox5);
    setTabOrder(CheckBox5, CheckBox6);
    BitBtn1->setFocus();  // Print has the keyboard focus when the window first shows
    setAcceptDrops(true);
    CreateKeys();

    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { BitBtn2Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { BitBtn3Click(); }); });
    // The click handlers run on every change of state, also when a program step sets a box.
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this] { RunGuarded([this] { CheckBox1Click(); }); });
    // Of the six boxes, only CheckBox1 and CheckBox5 have handlers.
    connect(CheckBox5, &QCheckBox::toggled, this,
            [this] { RunGuarded([this] { CheckBox5Click(); }); });

    // Centred on the screen when shown.
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

// Each shortcut clicks a button instead of calling a handler, so keys take the same guarded path
// as the mouse. Escape only sets the stop flag, and does nothing while no command runs.
void TForm1::CreateKeys() {
    const struct {
        QKeySequence key;
        std::function<void()> action;
    } keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_P), [this] { BitBtn1->click(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { BitBtn3->click(); }},
        {QKeySequence(Qt::Key_F1), [this] { BitBtn2->click(); }},
        {QKeySequence(Qt::SHIFT | Qt::Key_F1), [this] { ShowAbout(); }},
        {QKeySequence(Qt::Key_Escape), [this] { StopPrint(); }},
    };
    for (const auto& k : keys) {
        auto* shortcut = new QShortcut(k.key, this);
        connect(shortcut, &QShortcut::activated, this, k.action);
    }
    // About is reached by Shift+F1 or from the window's right-click menu, which lists this action.
    auto* about = new QAction(QStringLiteral("&About QOR..."), this);
    connect(about, &QAction::triggered, this, [this] { ShowAbout(); });
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

bool TForm1::event(QEvent* event) {
    // The focus ring shows from the start, not only after the first Tab:
    // Qt takes a window's first activation as a focus change by the mouse.
    if (event->type() == QEvent::WindowActivate && !focusRingShown_) {
        // This happens only on the first activation.
        focusRingShown_ = true;
        setAttribute(Qt::WA_KeyboardFocusChange);
    }
    return QWidget::event(event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused button as Space does; a button outside a
    // dialog passes it on to the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter goes to whichever push button has focus, including the Print button while it reads
        // Stop.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    // A drag is refused during a command, and unless it carries exactly one local file.
    if (!CommandRunning && !DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QString file = DraggedFile(event->mimeData());
    if (CommandRunning || file.isEmpty())
        return;
    event->acceptProposedAction();
    // The dialogs open once the drop has ended, not inside the drag.
    QTimer::singleShot(0, this, [this, file] { PrintFile(file); });
}

void TForm1::PrintFile(const QString& path) {
    // The call is ignored during a command, so a second drop or file cannot start a nested
    // command.
    if (CommandRunning)
        return;
    // The open-dialog step is swapped for one that reports the path as chosen, then restored.
    // RunGuarded catches the command's errors, so the restore still runs after a failed print.
    auto dialog = std::move(OpenDialog1Execute);
    OpenDialog1Execute = [this, path]() -> std::optional<std::string> {
        chosenFile_ = ChosenFile(path);
        RememberLastFolder(PathToName(QDir::currentPath()));
        return chosenFile_;
    };
    RunGuarded([this] { BitBtn1Click(); });
    OpenDialog1Execute = std::move(dialog);
}

void TForm1::PrintFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        // Once an exit has been asked for, the rest of the list is dropped.
        if (exitRequested_)
            return;
        PrintFile(path);
    }
}

void TForm1::StopPrint() {
    // Outside a command the flag is left alone, so a stale stop cannot end the next print at once.
    if (CommandRunning)
        StopRequested = true;
}

void TForm1::ShowAbout() {
    ShowAboutBox(this);
}

void TForm1::MarkPrintFailed(const QString& message) {
    // An empty message clears the mark and returns the status text to the window's colour.
    const bool failed = !message.isEmpty();
    FailedMark->setVisible(failed);
    FailedMark->setToolTip(failed ? QStringLiteral("The print failed: ") + message : QString());
    QPalette palette = Edit1->palette();
    palette.setColor(QPalette::Text,
                     failed ? FailedStatusText : this->palette().color(QPalette::Text));
    Edit1->setPalette(palette);
}

void TForm1::ShowStatus(const std::string& text) {
    // The mark of a failed print stays until the next command writes the status line.
    if (FailedMark->isVisible())
        MarkPrintFailed({});
    Edit1->setText(QString::fromStdString(text));
}

// Option indexes this array by PrintOption, so the box order must match that enum's order.
std::array<QCheckBox*, PrintOptionCount> TForm1::OptionBoxes() const {
    return {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6};
}

bool TForm1::Option(PrintOption option) const {
    // The answer is read from the box's checked state at the moment of the call.
    return OptionBoxes()[option]->isChecked();
}

void TForm1::BitBtn1Click() {
    // While a command runs the button reads "Stop".
    if (CommandRunning) {
        StopRequested = true;
        return;
    }
    // Reports from the previous command close before a new one starts.
    for (QMessageBox* box : {LeftOutReport.data(), PdfNotice.data()})
        if (box != nullptr)
            box->close();
    FileCountLabel->clear();
    PdfTarget.clear();
    LeftOut.clear();
    // The start time is kept to judge later whether the PDF was written by this command.
    const QDateTime started = QDateTime::currentDateTime();
    // The Print caption is restored whenever the function leaves, whether the command returns or
    // throws; HideOptionsPanel is what sets Stop.
    struct PrintCaptionBack {
        QPushButton* button;
        ~PrintCaptionBack() { button->setText(QStringLiteral("&Print")); }
    } captionBack{BitBtn1};
    try {
        RunPrintCommand(*this);
    } catch (const std::exception& error) {
        // On an error, the status line is marked failed, and the left-out report still shows; the
        // invalid time skips the PDF notice. The error is then rethrown for RunGuarded to show.
        MarkPrintFailed(QString::fromStdString(error.what()));
        ReportCommand(QDateTime());
        throw;
    }
    ReportCommand(started);
}

void TForm1::ReportCommand(const QDateTime& started) {
    LeftOutReport = ShowLeftOutReport(this, LeftOut);
    // The PDF is offered once the command has put it in place.
    if (!started.isValid() || PdfTarget.isEmpty() || LastStatus == StoppedText)
        return;
    const QFileInfo pdf(PdfTarget);
    // The PDF must be modified no earlier than one second before the start, so a file left from an
    // earlier run is not offered. For example, with the start at second 100, a file stamped 99
    // passes and one stamped 98 does not.
    if (pdf.isFile() && pdf.lastModified() >= started.addSecs(-1))
        PdfNotice = ShowPdfNotice(this, pdf.absoluteFilePath());
}

void TForm1::SetGauge(int percent) {
    Gauge1->setValue(percent);
}

void TForm1::ShowBufferCounts(int totalPages, int lineCount) {
    Label5->setText(QString::number(totalPages));
    Label6->setText(QString::number(lineCount));
}

void TForm1::ShowPageNo(int pageNo) {
    Label7->setText(QString::number(pageNo));
}

void TForm1::ShowFileCount(int file, int files) {
    // A file number of 0 or less clears the label; 12 of 48 shows "File 12 of 48".
    FileCountLabel->setText(file > 0 ? QStringLiteral("File %1 of %2").arg(file).arg(files)
                                     : QString());
}

void TForm1::HideOptionsPanel() {
    Panel1->hide();
    // The Print button becomes the Stop button until BitBtn1Click returns and restores it.
    BitBtn1->setText(QStringLiteral("&Stop"));
}

void TForm1::ShowOptionsPanel() {
    Panel1->show();
}
