#pragma once
// A private settings folder for one test: THEQOR16.INI lives there while the
// test runs, and the test's message boxes are captured instead of shown.
#include <string>
#include <vector>

#include <QByteArray>
#include <QTemporaryDir>

class SettingsFolder {
  public:
    SettingsFolder();
    ~SettingsFolder();

    std::string IniPath() const;
    void WriteIni(const std::string& text) const;
    std::string ReadIni() const;  // empty when there is no file
    bool IniExists() const;

    std::vector<std::string> errors;    // texts of the standard error box
    std::vector<std::string> messages;  // texts of other message boxes
    std::vector<std::string> helpOpened;
    bool helpOpens = true;  // what the desktop answers when asked to open the help

  private:
    QTemporaryDir dir_;
    QByteArray oldConfig_;
};
