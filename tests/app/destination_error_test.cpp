// A print destination's failure in the window: the error box shows the
// program's message, its detail says which file or queue and why, and the
// window is ready for the next command.
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QFrame>
#include <QPushButton>

#include "app/main_window.h"
#include "platform/base/application.h"
#include "platform/print/pdf_surface.h"
#include "tests/printers/printer_test_support.h"
#include "tests/support/print_fixture.h"
#include "tests/support/settings_fixture.h"

namespace {

TEST(DestinationError, TheErrorBoxNamesTheTargetBeneathTheMessage) {
    ScratchFolder folder;
    PrintJobScope job;
    SettingsFolder settings;
    std::vector<std::string> details;
    Application.ErrorDetail = [&details](const std::string& d) { details.push_back(d); };
    TForm1 form;
    folder.Write("t.txt", "one line\r\n");
    const std::string fifo = folder.Path("out.pdf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    form.OpenDialog1Execute = [&]() -> std::optional<std::string> { return folder.Path("t.txt"); };
    form.PrintDialog1Execute = [&]() -> std::unique_ptr<PrinterSurface> {
        return MakePdfFileSurface(fifo);
    };
    form.BitBtn1->click();
    Application.ErrorDetail = nullptr;
    ASSERT_EQ(settings.errors.size(), 1u);
    EXPECT_EQ(settings.errors[0], "I/O error 160");
    ASSERT_EQ(details.size(), 1u);
    EXPECT_NE(details[0].find(fifo), std::string::npos) << details[0];
    EXPECT_EQ(form.Printer, nullptr);
    EXPECT_FALSE(form.Panel1->isHidden());
}

}  // namespace
