// The window as the user sees it: size, places, captions, hints and tab order.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "app/main_window.h"
#include "tests/support/settings_fixture.h"

namespace {
int Scaled(const QWidget& w, int value) {
    return static_cast<int>(value * w.logicalDpiX() / 120.0 + 0.5);
}
// Keys reach the window only when it is shown and active.
bool ShowActive(TForm1& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    return QTest::qWaitForWindowActive(&form);
}
}  // namespace

TEST(MainWindow, GeometryIsScaledFromOneHundredTwentyPixelsPerInch) {
    SettingsFolder folder;
    TForm1 form;
    EXPECT_EQ(form.windowTitle(), "QOR [16b V2.0]");
    EXPECT_EQ(form.size(), QSize(Scaled(form, 419), Scaled(form, 161)));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "fixed size";
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(form.windowIcon().isNull());

    struct Place {
        QWidget* widget;
        int left, top, width, height;
    };
    const Place places[] = {
        {form.Gauge1, 8, 40, 401, 27},    {form.Edit1, 8, 8, 401, 27},
        {form.Panel2, 8, 72, 297, 81},    {form.Panel1, 8, 72, 318, 81},
        {form.BitBtn1, 333, 74, 75, 25},  {form.BitBtn2, 333, 99, 75, 25},
        {form.BitBtn3, 333, 125, 75, 25}, {form.CheckBox5, 167, 31, 141, 17},
        {form.Label7, 128, 56, 150, 20},
    };
    for (const Place& p : places) {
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
    const std::pair<QAbstractButton*, const char*> captions[] = {
        {form.BitBtn1, "&Print"},    {form.BitBtn2, "&Help"},
        {form.BitBtn3, "&Exit"},     {form.CheckBox1, "Include DFM"},
        {form.CheckBox2, "Boxes"},   {form.CheckBox3, "Numbered"},
        {form.CheckBox4, "Summary"}, {form.CheckBox5, "DB Structure"},
        {form.CheckBox6, "Form"},
    };
    for (const auto& [button, caption] : captions)
        EXPECT_EQ(button->text(), caption);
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
    EXPECT_NE(folder.ReadIni().find("summary=1"), std::string::npos);
    QCoreApplication::processEvents();  // consume the posted quit request
}
