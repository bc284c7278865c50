/*
 * Points XDG_CONFIG_HOME at a fresh temporary folder for one test and replaces the application's
 * error, message and help hooks with lambdas that record into the fixture. The destructor restores
 * the variable's old value but sets the hooks to null rather than to what they held before.
 */
#include "tests/support/settings_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <QFile>

#include "platform/base/application.h"

SettingsFolder::SettingsFolder() : oldConfig_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
    // The lambdas capture this, which is why the destructor must clear them.
    Application.ErrorBox = [this](const std::string& m) { errors.push_back(m); };
    Application.MessageBox = [this](const std::string& m) { messages.push_back(m); };
    // helpOpens is read at each call, so a test may change it after construction.
    Application.OpenHelp = [this](const std::string& p) {
        helpOpened.push_back(p);
        return helpOpens;
    };
}

SettingsFolder::~SettingsFolder() {
    qputenv("XDG_CONFIG_HOME", oldConfig_);
    Application.ErrorBox = nullptr;
    Application.MessageBox = nullptr;
    Application.OpenHelp = nullptr;
}

std::string SettingsFolder::IniPath() const {
    return dir_.path().toStdString() + "/THEQOR16.INI";
}

void SettingsFolder::WriteIni(const std::string& text) const {
    std::ofstream(IniPath(), std::ios::binary) << text;
}

std::string SettingsFolder::ReadIni() const {
    std::ifstream in(IniPath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool SettingsFolder::IniExists() const {
    return QFile::exists(QString::fromStdString(IniPath()));
}
