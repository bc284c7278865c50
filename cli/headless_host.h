#pragma once
// The print host of the shell command: no window, the options as the
// settings file keeps them, the status texts told to an observer.
#include <array>

#include "engine/print_host.h"

class HeadlessHost final : public PrintHost {
  public:
    // The options saved by the window; the settings file is only read.
    void ReadSettings();
    // The code page the settings name for files that are not UTF-8; empty when none.
    const std::string& SavedCodePage() const { return savedCodePage_; }
    // Sets an option as its box in the window would be set, with the same
    // interlocks: "DB Structure" needs "Include DFM".
    void SetOption(PrintOption option, bool on);

    bool Option(PrintOption option) const override { return options_[option]; }
    void SetGauge(int) override {}
    void ShowBufferCounts(int, int) override {}
    void ShowPageNo(int) override {}
    void ShowFileCount(int, int) override {}
    void HideOptionsPanel() override {}
    void ShowOptionsPanel() override {}

  protected:
    void ShowStatus(const std::string&) override {}

  private:
    std::array<bool, PrintOptionCount> options_{};
    std::string savedCodePage_;
};
