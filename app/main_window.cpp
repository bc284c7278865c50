#include "app/main_window.h"

#include <cmath>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "app/message_boxes.h"
#include "app/print_dialogs.h"
#include "app/window_palette.h"
#include "app/window_pictures.h"
#include "engine/event_guard.h"
#include "platform/base/application.h"
#include "platform/fonts/printer_fonts.h"
#include "printers/print_command.h"

TForm1* Form1 = nullptr;

namespace {

// Positions are given for a display of 120 pixels per inch.
class Scaler {
  public:
    explicit Scaler(const QWidget* window) : factor_(window->logicalDpiX() / 120.0) {}
    int operator()(int value) const { return static_cast<int>(std::lround(value * factor_)); }
    void Place(QWidget* widget, int left, int top, int width, int height) const {
        widget->setGeometry((*this)(left), (*this)(top), (*this)(width), (*this)(height));
    }

  private:
    double factor_;
};

const char* const Caption = "QOR [16b V2.0]";
const QColor DisabledCaption(0x80, 0x80, 0x80);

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
    palette.setColor(QPalette::ButtonText, colour);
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
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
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
    auto chosen = std::make_shared<std::string>();
    OpenDialog1Execute = [this, chosen] {
        auto file = RunOpenDialog1(this);
        *chosen = file.value_or("");
        return file;
    };
    PrintDialog1Execute = [this, chosen] { return RunPrintDialog1(this, *chosen); };
    RunGuarded([this] { FormCreate(); });
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::CreateControls() {
    setWindowTitle(QString::fromLatin1(Caption));
    Application.Title = Caption;  // the title of the program's message boxes
    InstallWindowBoxes();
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
    setFixedSize(px(419), px(161));

    Gauge1 = new QProgressBar(this);
    px.Place(Gauge1, 8, 40, 401, 27);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(true);
    Gauge1->setAlignment(Qt::AlignCenter);
    Gauge1->setFont(ArialFont(false));
    Gauge1->setStyleSheet(QStringLiteral(
        "QProgressBar { background: #c0c0c0; color: #ffff00; border: 1px solid #808080;"
        " text-align: center; }"
        "QProgressBar::chunk { background: #0000ff; }"));

    Edit1 = new QLineEdit(this);
    px.Place(Edit1, 8, 8, 401, 27);
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Edit1->setToolTip(QStringLiteral("Shows the file being print only."));

    Panel2 = new QFrame(this);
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

    Panel1 = new QFrame(this);
    px.Place(Panel1, 8, 72, 318, 81);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setAutoFillBackground(true);
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, QColor(0xd4, 0xd0, 0xc8));  // active window border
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

    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, CheckBox1);
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, CheckBox3);
    setTabOrder(CheckBox3, CheckBox4);
    setTabOrder(CheckBox4, CheckBox5);
    setTabOrder(CheckBox5, CheckBox6);
    BitBtn1->setFocus();  // Print has the keyboard focus when the window first shows

    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { BitBtn2Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { BitBtn3Click(); }); });
    // The click handlers run on every change of state, also when a program step sets a box.
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this] { RunGuarded([this] { CheckBox1Click(); }); });
    connect(CheckBox5, &QCheckBox::toggled, this,
            [this] { RunGuarded([this] { CheckBox5Click(); }); });

    // Centred on the screen when shown.
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void TForm1::ShowStatus(const std::string& text) {
    Edit1->setText(QString::fromStdString(text));
}

std::array<QCheckBox*, PrintOptionCount> TForm1::OptionBoxes() const {
    return {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6};
}

bool TForm1::Option(PrintOption option) const {
    return OptionBoxes()[option]->isChecked();
}

void TForm1::BitBtn1Click() {
    RunPrintCommand(*this);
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

void TForm1::HideOptionsPanel() {
    Panel1->hide();
}

void TForm1::ShowOptionsPanel() {
    Panel1->show();
}
