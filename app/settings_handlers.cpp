// Start-up, the two option interlocks, Help and Exit.
#include <QCheckBox>

#include "app/main_window.h"
#include "engine/print_job.h"
#include "platform/base/application.h"
#include "platform/base/code_page.h"
#include "platform/base/file_names.h"
#include "platform/base/ini_file.h"
#include "platform/base/short_text.h"

namespace {

// The settings file is held open only while a handler runs.
struct OpenSettings {
    OpenSettings() { PrintJob.IniFile = std::make_unique<ProfileFile>(SettingsFileName); }
    ~OpenSettings() { PrintJob.IniFile.reset(); }
    ProfileFile& operator*() const { return *PrintJob.IniFile; }
};

}  // namespace

void TForm1::FormCreate() {
    OpenSettings settings;
    const auto boxes = OptionBoxes();
    for (int option = 0; option < PrintOptionCount; ++option)
        boxes[option]->setChecked(
            (*settings).ReadBool("setup", OptionKeys[option].key, OptionKeys[option].fallback));
    // An unknown code page leaves Windows-1252, as if none were named.
    SetLegacyCodePage((*settings).ReadString(OwnSettingsSection, CodePageKey, ""));
    PrintJob.HelpDir = (*settings).ReadString("Directory", "Help", "ERROR");
    if (PrintJob.HelpDir == "ERROR") {
        PrintJob.HelpDir = ShortText(CurrentDirectory());
        (*settings).WriteString("Directory", "Help", PrintJob.HelpDir);
    }
}

void TForm1::CheckBox1Click() {
    if (!CheckBox1->isChecked())
        CheckBox5->setChecked(false);
}

void TForm1::CheckBox5Click() {
    if (CheckBox5->isChecked())
        CheckBox1->setChecked(true);
}

void TForm1::BitBtn2Click() {
    Application.HelpFile = ShortText(PrintJob.HelpDir + "\\" + "qor-16.html");
    Application.HelpCommand(3, 0);
}

void TForm1::BitBtn3Click() {
    {
        OpenSettings settings;
        const auto boxes = OptionBoxes();
        for (int option = 0; option < PrintOptionCount; ++option)
            (*settings).WriteBool("setup", OptionKeys[option].key, boxes[option]->isChecked());
        Application.ProcessMessages();
    }
    // Once the options are saved, a running print ends at its next page and
    // the program after it. A failed save leaves both running.
    StopPrint();
    exitRequested_ = true;
    Application.Terminate();
}
