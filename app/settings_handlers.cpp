// Start-up, the two option interlocks, Help and Exit.
#include <QCheckBox>

#include "app/main_window.h"
#include "engine/print_job.h"
#include "engine/short_text.h"
#include "platform/application.h"
#include "platform/file_names.h"
#include "platform/ini_file.h"

namespace {

const char* const SettingsFileName = "THEQOR16.INI";

// The settings file is held open only while a handler runs.
struct OpenSettings {
    OpenSettings() { PrintJob.IniFile = std::make_unique<ProfileFile>(SettingsFileName); }
    ~OpenSettings() { PrintJob.IniFile.reset(); }
    ProfileFile& operator*() const { return *PrintJob.IniFile; }
};

struct OptionKey {
    const char* key;
    bool fallback;
    QCheckBox* TForm1::*box;
};

const OptionKey OptionKeys[] = {
    {"DFM", false, &TForm1::CheckBox1}, {"box", true, &TForm1::CheckBox2},
    {"line", true, &TForm1::CheckBox3}, {"summary", false, &TForm1::CheckBox4},
    {"DBS", false, &TForm1::CheckBox5}, {"FORM", false, &TForm1::CheckBox6},
};

}  // namespace

void TForm1::FormCreate() {
    OpenSettings settings;
    for (const OptionKey& option : OptionKeys)
        (this->*option.box)->setChecked((*settings).ReadBool("setup", option.key, option.fallback));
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
        for (const OptionKey& option : OptionKeys)
            (*settings).WriteBool("setup", option.key, (this->*option.box)->isChecked());
        Application.ProcessMessages();
    }
    Application.Terminate();
}
