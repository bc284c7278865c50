// The window as the user sees it: size, places, captions, hints and tab order.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

#include "app/gauge_bar.h"
#include "app/main_window.h"
#include "app/print_dialogs.h"
#include "app/window_palette.h"
#include "engine/print_job.h"
#include "platform/base/application.h"
#include "tests/support/settings_fixture.h"

namespace {
// Design sizes are for 120 dots per inch, and the value is rounded half up. At 96 dpi, 419 becomes
// 419 × 96 / 120 = 335.2, plus 0.5, which truncates to 335.
int Scaled(const QWidget& w, int value) {
    return static_cast<int>(value * w.logicalDpiX() / 120.0 + 0.5);
}
// Keys reach the window only when it is shown and active.
bool ShowActive(TForm1& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    // Gives false when the window never becomes active, and the callers ASSERT on it, so no
    // keystroke goes to an inactive window.
    return QTest::qWaitForWindowActive(&form);
}
}  // namespace

TEST(MainWindow, GeometryIsScaledFromOneHundredTwentyPixelsPerInch) {
    SettingsFolder folder;
    TForm1 form;
    EXPECT_EQ(form.windowTitle(), "QOR [16b V2.0]");
    EXPECT_EQ(form.size(), QSize(Scaled(form, 419), Scaled(form, 161)));
    // Equal minimum and maximum sizes leave the user no way to resize the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "fixed size";
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(form.windowIcon().isNull());

    struct Place {
        QWidget* widget;
        int left, top, width, height;
    };
    // Sizes are in design pixels at 120 dpi. Panel1 and Panel2 share the same top-left corner, one
    // over the other.
    const Place places[] = {
        {form.Gauge1, 8, 40, 401, 27},    {form.Edit1, 8, 8, 401, 27},
        {form.Panel2, 8, 72, 297, 81},    {form.Panel1, 8, 72, 318, 81},
        {form.BitBtn1, 333, 74, 75, 25},  {form.BitBtn2, 333, 99, 75, 25},
        {form.BitBtn3, 333, 125, 75, 25}, {form.CheckBox5, 167, 31, 141, 17},
        {form.Label7, 128, 56, 150, 20},
    };
    for (const Place& p : places) {
        // The trace gives only the class name, and several widgets share a class, so the place
        // values tell which one failed.
        SCOPED_TRACE(p.widget->metaObject()->className());
        EXPECT_EQ(p.widget->geometry(), QRect(Scaled(form, p.left), Scaled(form, p.top),
                                              Scaled(form, p.width), Scaled(form, p.height)));
    }
    EXPECT_EQ(form.Panel1->parentWidget(), &form);
    EXPECT_EQ(form.CheckBox1->parentWidget(), form.Panel1);
    EXPECT_EQ(form.Label5->parentWidget(), form.Panel2);
}

TEST(MainWindow, CaptionsHintsAndStartState) {
    SettingsFolder folder;
    TForm1 form;
    // The & marks each button's access key, which the Alt+E test below relies on.
    const std::pair<QAbstractButton*, const char*> captions[] = {
        {form.BitBtn1, "&Print"},    {form.BitBtn2, "&Help"},
        {form.BitBtn3, "&Exit"},     {form.CheckBox1, "Include DFM"},
        {form.CheckBox2, "Boxes"},   {form.CheckBox3, "Numbered"},
        {form.CheckBox4, "Summary"}, {form.CheckBox5, "DB Structure"},
        {form.CheckBox6, "Form"},
    };
    for (const auto& [button, caption] : captions)
        EXPECT_EQ(button->text(), caption);
    // Tooltip texts are compared exactly, character for character.
    EXPECT_EQ(form.CheckBox1->toolTip(), "Print DFM file eith the Pascal file.");
    EXPECT_EQ(form.CheckBox6->toolTip(), "Print Form layout");
    EXPECT_EQ(form.Edit1->toolTip(), "Shows the file being print only.");
    EXPECT_TRUE(form.CheckBox6->isEnabled());
    EXPECT_TRUE(form.Edit1->isReadOnly());
    EXPECT_EQ(form.Edit1->text(), "");
    EXPECT_EQ(form.Gauge1->value(), 0);
    EXPECT_FALSE(form.Gauge1->font().bold()) << "the gauge's percentage is plain Arial";
    EXPECT_TRUE(form.CheckBox1->font().bold());
    EXPECT_EQ(form.Label3->text(), "Lines    :");
    EXPECT_FALSE(form.Panel1->isHidden())
        << "the options panel covers the progress panel when idle";
}

TEST(MainWindow, TabOrderRunsThroughButtonsThenOptions) {
    SettingsFolder folder;
    TForm1 form;
    ASSERT_TRUE(ShowActive(form));
    form.BitBtn1->setFocus();
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    // Nine Tabs from Print visit ten widgets, and the last must be Print again, so the focus chain
    // is a closed loop of nine.
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected{
        form.BitBtn1,   form.BitBtn2,   form.BitBtn3,   form.CheckBox1, form.CheckBox2,
        form.CheckBox3, form.CheckBox4, form.CheckBox5, form.CheckBox6, form.BitBtn1};
    EXPECT_EQ(visited, expected);
}

TEST(MainWindow, AltEExitsAndSavesTheOptions) {
    SettingsFolder folder;
    TForm1 form;
    ASSERT_TRUE(ShowActive(form));
    form.CheckBox4->setChecked(true);
    QTest::keyClick(&form, Qt::Key_E, Qt::AltModifier);
    QTest::qWait(400);  // an access key clicks its button after a short animation
    // Exit must have written the options to the INI file before the window goes away.
    EXPECT_NE(folder.ReadIni().find("summary=1"), std::string::npos);
    // Leaves no quit request pending for the next test.
    QCoreApplication::processEvents();  // consume the posted quit request
}

TEST(MainWindow, PrintHasTheFocusAtStartAndSpacePressesIt) {
    SettingsFolder folder;
    TForm1 form;
    int openDialogs = 0;
    // The stub counts each call and answers as a cancelled dialog, so pressing Print opens the
    // dialog but prints nothing.
    form.OpenDialog1Execute = [&openDialogs]() -> std::optional<std::string> {
        ++openDialogs;
        return std::nullopt;
    };
    ASSERT_TRUE(ShowActive(form));
    EXPECT_EQ(QApplication::focusWidget(), form.BitBtn1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(openDialogs, 1) << "Space at start presses Print";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.BitBtn2) << "the first Tab goes to Help";
}

namespace {

// Relative luminance as WCAG 2 defines it: each sRGB channel is made linear, then weighted. White
// gives 1 and black gives 0.
double Luminance(QColor colour) {
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double Contrast(QColor a, QColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The WCAG contrast ratio, lighter over darker, each plus 0.05. White on black gives 1.05 /
    // 0.05 = 21, and 4.5 is the WCAG AA minimum for normal text.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a control's text on its background, from a grab of the
// window: the background is the most common colour of the control's inner
// area, the text the colour that stands out from it most.
double TextContrast(const QImage& image, QRect area) {
    // Both bounds of the rectangle are inclusive, so every pixel of the area is counted once.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    // Only a strictly larger count replaces the background. Among equal counts, the colour first
    // in the map's QRgb order wins.
    QRgb background = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most)
            std::tie(background, most) = std::tie(colour, count);
    // Starting at 1 means a one-colour area scores 1. Every other colour, antialiased shades
    // included, is tried against the background, and the highest ratio stands for the text.
    double best = 1;
    for (const auto& [colour, count] : counts)
        best = std::max(best, Contrast(QColor(background), QColor(colour)));
    return best;
}

// The window with its options panel shown, above the same window with its
// progress panel revealed.
QImage GrabBothPanels(TForm1& form) {
    // The progress labels and the status line get text, so the grab below has characters to
    // measure.
    form.Label5->setText("12");
    form.Label6->setText("340");
    form.Label7->setText("7");
    form.Edit1->setText("/home/user/SHOP.DPR");
    form.CheckBox6->setChecked(true);
    form.show();
    const QImage options = form.grab().toImage();
    // Hiding Panel1 uncovers Panel2 beneath it. Showing it again leaves the window as it was for
    // any grab that follows.
    form.Panel1->hide();
    const QImage progress = form.grab().toImage();
    form.Panel1->show();
    // Twice the height: the options view fills the top half and the progress view the bottom half.
    QImage both(options.width(), options.height() * 2, options.format());
    QPainter painter(&both);
    painter.drawImage(0, 0, options);
    painter.drawImage(0, options.height(), progress);
    return both;
}

QRect Inner(const QWidget* widget, const QWidget* window, int margin) {
    // mapTo gives the widget's corner in window coordinates, the same ones the grab uses. A margin
    // of 4 turns a 75×25 button into a 67×17 area, away from its border.
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return area.adjusted(margin, margin, -margin, -margin);
}

}  // namespace

TEST(MainWindow, KeepsItsOwnColoursUnderADarkTheme) {
    SettingsFolder folder;
    QImage light;
    double printContrast = 0;
    {
        TForm1 form;
        // Under the desktop's own palette, the window takes the desktop's window colour.
        EXPECT_EQ(form.palette().color(QPalette::Window),
                  QApplication::palette().color(QPalette::Window))
            << "under a light theme the window looks as the desktop does";
        light = GrabBothPanels(form);
        // The Print caption is measured under the light theme here and checked at the end.
        printContrast = TextContrast(light, Inner(form.BitBtn1, &form, 4));
    }
    const QPalette desktop = QApplication::palette();
    QApplication::setPalette(QPalette(QColor(0x2a, 0x2a, 0x2a)));  // white text on near-black
    QImage dark, switched;
    {
        TForm1 form;
        dark = GrabBothPanels(form);
        const QPoint below(0, form.height());  // the progress panel's half of the grab
        for (QLabel* label : {form.Label2, form.Label3, form.Label4, form.Label5}) {
            SCOPED_TRACE(label->text().toStdString());
            // The labels sit on Panel2, so their areas are moved down into the progress half of
            // the grab.
            EXPECT_GE(TextContrast(dark, Inner(label, &form, 0).translated(below)), 4.5);
        }
        for (QCheckBox* box : {form.CheckBox1, form.CheckBox2, form.CheckBox3, form.CheckBox4}) {
            SCOPED_TRACE(box->text().toStdString());
            EXPECT_GE(TextContrast(dark, Inner(box, &form, 0)), 4.5);
        }
        EXPECT_GE(TextContrast(dark, Inner(form.BitBtn1, &form, 4)), 4.5) << "the Print caption";
        EXPECT_GE(TextContrast(dark, Inner(form.Edit1, &form, 3)), 4.5) << "the status line";
    }
    {
        // The theme changes while the window is open.
        QApplication::setPalette(desktop);
        // The desktop palette comes back before this window is made, so the switch happens only
        // after the first grab.
        TForm1 form;
        GrabBothPanels(form);
        QApplication::setPalette(QPalette(QColor(0x2a, 0x2a, 0x2a)));
        switched = GrabBothPanels(form);
    }
    // Restored before the checks, so later tests start with the desktop palette whatever fails
    // here.
    QApplication::setPalette(desktop);
    EXPECT_GE(printContrast, 4.5);
    // QOR_KEEP_GRABS=FOLDER keeps the three grabs there, to look at them.
    if (const char* keep = std::getenv("QOR_KEEP_GRABS")) {
        light.save(QString(keep) + "/light.png");
        dark.save(QString(keep) + "/dark.png");
        switched.save(QString(keep) + "/switched.png");
    }
    // QImage equality compares every pixel, so any colour the dark palette reaches makes the grabs
    // differ.
    EXPECT_TRUE(dark == light) << "the dark theme changes nothing in the window";
    EXPECT_TRUE(switched == light) << "a theme changed while the window is open changes nothing";
}

TEST(MainWindow, ADisabledOptionCaptionLooksDisabled) {
    SettingsFolder folder;
    TForm1 form;
    form.show();
    auto count = [&form](QColor wanted) {
        // The box is grabbed anew on each call, so the count follows its current enabled state.
        const QImage image = form.CheckBox6->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += QColor(image.pixel(x, y)) == wanted;
        return n;
    };
    // Teal, or the shade of it that reads on the options panel.
    const QColor teal = form.CheckBox6->palette().color(QPalette::Active, QPalette::WindowText),
                 grey(0x80, 0x80, 0x80);
    // Only the hue is fixed, which allows a darker shade that still reads on the panel.
    EXPECT_EQ(teal.hue(), QColor(0, 0x80, 0x80).hue());
    ASSERT_TRUE(form.CheckBox6->isEnabled());
    EXPECT_GT(count(teal), 20) << "an enabled box shows its own colour";
    form.CheckBox6->setEnabled(false);
    EXPECT_EQ(count(teal), 0) << "not in the colour of a box the user can change";
    EXPECT_GT(count(grey), 20) << "in the grey of disabled text";
}

namespace {

// Runs `show` and returns the title and text of the message box it opens,
// closing the box.
std::pair<QString, QString> MessageBoxOf(const std::function<void()>& show) {
    // Runs on its own timer, every 10 ms. A modal box started by show() spins its own event loop,
    // so the timer fires inside it, records the box and closes it. If no box opens, both strings
    // stay empty.
    std::pair<QString, QString> seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = {box->windowTitle(), box->text()};
            box->close();
        }
    });
    poll.start(10);
    show();
    return seen;
}

}  // namespace

TEST(MainWindow, MessageBoxesCarryTheWindowsCaption) {
    SettingsFolder folder;
    TForm1 form;
    form.show();
    // With both hooks cleared, the test expects real message boxes, which MessageBoxOf catches.
    Application.ErrorBox = nullptr;
    Application.MessageBox = nullptr;
    const auto error = MessageBoxOf([] { Application.ShowError("Cannot open file x.pas"); });
    EXPECT_EQ(error.first, "QOR [16b V2.0]");
    EXPECT_EQ(error.second, "Cannot open file x.pas");
    // The expected text joins the folder and the help file's name with a backslash.
    PrintJob.HelpDir = "/no/such/folder";
    const auto help = MessageBoxOf([&form] { form.BitBtn2Click(); });
    EXPECT_EQ(help.first, "QOR [16b V2.0]");
    EXPECT_EQ(help.second, "Cannot find the help file /no/such/folder\\qor-16.html.");
}

TEST(MainWindow, ThePrintDialogProposesAPdfNamedAfterTheSource) {
    SettingsFolder folder;
    QTemporaryDir sources;
    // The name has a space in its folder and an upper-case extension. Only the last extension is
    // replaced: "a.b.txt" becomes "a.b.pdf", and a name without an extension gets ".pdf" added.
    const std::string unit = sources.path().toStdString() + "/Shop Units/PRICING.PAS";
    EXPECT_EQ(ProposedPdfName(unit), sources.path() + "/Shop Units/PRICING.pdf");
    EXPECT_EQ(ProposedPdfName("/p/a.b.txt"), "/p/a.b.pdf");
    EXPECT_EQ(ProposedPdfName("/p/project"), "/p/project.pdf");

    // The dialog itself shows it in its file name field.
    TForm1 form;
    QString proposed;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&proposed] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        // Reads the proposed name from the line edit called "filename" in the open modal dialog,
        // then closes the dialog.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
            proposed = name->text();
        dialog->close();
    });
    poll.start(10);
    // Closing the dialog yields no surface, the same as Cancel.
    EXPECT_EQ(RunPrintDialog1(&form, unit), nullptr) << "closing the dialog cancels it";
    EXPECT_EQ(proposed, sources.path() + "/Shop Units/PRICING.pdf");
}

TEST(MainWindow, EveryCaptionReadsOnWhatItStandsOn) {
    SettingsFolder folder;
    TForm1 form;
    struct Caption {
        const char* name;
        QColor text, background;
        QColor named;  // the colour the caption is named for; invalid: black or the theme's
    };
    // The check boxes stand on Panel1 and the progress labels on Panel2, so each caption is paired
    // with its own panel's colour.
    const QColor panel = form.Panel1->palette().color(QPalette::Window);
    const QColor progress = form.Panel2->palette().color(QPalette::Window);
    auto textOf = [](QWidget* w, QPalette::ColorRole role) {
        return w->palette().color(QPalette::Active, role);
    };
    std::vector<Caption> captions = {
        {"Print", textOf(form.BitBtn1, QPalette::ButtonText),
         textOf(form.BitBtn1, QPalette::Button), QColor(0, 0x80, 0)},
        {"Help", textOf(form.BitBtn2, QPalette::ButtonText), textOf(form.BitBtn2, QPalette::Button),
         QColor(0xff, 0, 0xff)},
        {"Exit", textOf(form.BitBtn3, QPalette::ButtonText), textOf(form.BitBtn3, QPalette::Button),
         QColor(0xff, 0, 0)},
        {"Include DFM", textOf(form.CheckBox1, QPalette::WindowText), panel, QColor(0x80, 0, 0)},
        {"Boxes", textOf(form.CheckBox2, QPalette::WindowText), panel, QColor(0, 0, 0x80)},
        {"Numbered", textOf(form.CheckBox3, QPalette::WindowText), panel, QColor(0, 0x80, 0)},
        {"Summary", textOf(form.CheckBox4, QPalette::WindowText), panel, QColor(0x80, 0, 0x80)},
        {"DB Structure", textOf(form.CheckBox5, QPalette::WindowText), panel, QColor(0, 0, 0xff)},
        {"Form", textOf(form.CheckBox6, QPalette::WindowText), panel, QColor(0, 0x80, 0x80)},
        {"status line", textOf(form.Edit1, QPalette::Text), textOf(form.Edit1, QPalette::Base), {}},
        {"gauge over its fill", GaugeBar::TextOnFill, GaugeBar::Fill, {}},
        {"gauge over the rest", GaugeBar::TextOnBackground, GaugeBar::Background, {}},
    };
    // Every progress label, FileCountLabel included, is checked against Panel2's colour.
    for (QLabel* label : {form.Label2, form.Label3, form.Label4, form.Label5, form.Label6,
                          form.Label7, form.FileCountLabel})
        captions.push_back({"progress label", textOf(label, QPalette::WindowText), progress, {}});
    for (const Caption& c : captions) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(ContrastRatio(c.text, c.background), 4.5);
        if (c.named.isValid()) {
            // Same hue and no greater brightness than the named colour: a darker shade of it.
            // Help's magenta (255, 0, 255) has hue 300, so its text must keep hue 300.
            EXPECT_EQ(c.text.hue(), c.named.hue()) << "a shade of the caption's own colour";
            EXPECT_LE(c.text.value(), c.named.value());
        }
    }
    // These fix ContrastRatio to the WCAG scale. Black on white is 21, and grey #777777 on white
    // is about 4.48, just below the 4.5 the captions must reach.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
}
