// A source file printed as the Print button prints it: loading, the
// declaration scan of a unit, the unit references of a project, the text
// printer's wrapping, the form printer with the picture of the form's layout,
// and the line renderer onto a recording surface. The first byte of the input picks the kind of
// file and the options; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QDir>

#include "app/main_window.h"
#include "engine/print_job.h"
#include "engine/status_texts.h"
#include "fuzz/fuzz_support.h"
#include "platform/base/application.h"
#include "platform/base/errors.h"
#include "tests/support/recording_surface.h"

namespace {

// The file's name; a project that names 'FUZZ.DPR' in quotes prints itself
// again as a unit.
const char* const FileOfKind[] = {"FUZZ.PAS", "FUZZ.DPR", "FUZZ.TXT", "FUZZ.DFM"};

// Every print document the command begins is ended by the time it lets go
// of its printer, also when an error stops it.
class CheckedSurface : public RecordingSurface {
  public:
    ~CheckedSurface() override { FUZZ_CHECK(!Printing(), "a print document was left open"); }
};

TForm1& Window() {
    static TForm1* const form = [] {
        StartFuzzQt();
        Application.ErrorBox = [](const std::string& message) {
            std::fprintf(stderr, "error box: %s\n", message.c_str());
            FuzzFault("the window could not start");
        };
        auto* window = new TForm1;
        Form1 = window;
        return window;
    }();
    return *form;
}

void SetOptions(TForm1& form, std::uint8_t options) {
    form.CheckBox1->setChecked(options & 0x04);  // "Include DFM"
    form.CheckBox2->setChecked(options & 0x08);  // "Boxes"
    form.CheckBox3->setChecked(options & 0x10);  // "Numbered"
    form.CheckBox4->setChecked(options & 0x20);  // "Summary"
    form.CheckBox5->setChecked(options & 0x40);  // "DB Structure", which turns on "Include DFM"
    form.CheckBox6->setChecked(options & 0x80);  // "Form": a picture of the form's layout
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Window();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    TForm1& form = Window();
    PrintJob.Reset();
    SetOptions(form, data[0]);
    std::string path = FuzzFolder() + "/" + FileOfKind[data[0] % 4];
    WriteFuzzFile(path, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    // Units and forms are named relative to the file's folder, as the open
    // dialog leaves it; the fuzzer's own paths may be relative to where it ran.
    const QString ranIn = QDir::currentPath();
    form.OpenDialog1Execute = [&path] {
        QDir::setCurrent(QString::fromStdString(FuzzFolder()));
        return path;
    };
    form.PrintDialog1Execute = [] { return std::make_unique<CheckedSurface>(); };

    try {
        form.BitBtn1Click();
        FUZZ_CHECK(form.LastStatus == DoneText || form.StatusIsError(),
                   "the print command ended with an unknown status");
    } catch (const PlatformError&) {
        // A file too large for the line buffer, a table that is none: the
        // window shows the message; the command leaves no document open.
        FUZZ_CHECK(!PrintJob.Prn.IsOpen(), "a failed command left the channel open");
    }
    QDir::setCurrent(ranIn);
    FUZZ_CHECK(!form.CommandRunning, "the command still counts as running");
    FUZZ_CHECK(!form.Printer, "the command kept its printer");
    std::remove(path.c_str());
    std::remove((FuzzFolder() + "/FUZZ.$$$").c_str());
    return 0;
}
