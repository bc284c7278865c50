/*
 * Reads the window's saved options into the headless host, and sets options with the window's two
 * interlocks between "Include DFM" and "DB Structure".
 */
#include "cli/headless_host.h"

#include "platform/base/ini_file.h"

void HeadlessHost::ReadSettings() {
    const ProfileFile settings(SettingsFileName);
    // Each saved value goes through SetOption, so saved settings pass through the interlocks as
    // well.
    for (int option = 0; option < PrintOptionCount; ++option)
        SetOption(static_cast<PrintOption>(option),
                  settings.ReadBool("setup", OptionKeys[option].key, OptionKeys[option].fallback));
    savedCodePage_ = settings.ReadString(OwnSettingsSection, CodePageKey, "");
}

void HeadlessHost::SetOption(PrintOption option, bool on) {
    options_[option] = on;
    if (option == DbStructureOption && on)
        options_[IncludeDfmOption] = true;
    if (option == IncludeDfmOption && !on)
        options_[DbStructureOption] = false;
}
