#pragma once
// The window needs a display. Started without one (no X or Wayland display
// named, no Qt platform chosen), it says so in one line and how to print
// from the shell instead, rather than letting Qt abort.
#include <cstdio>
#include <cstdlib>

inline bool DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

inline void ReportNoDisplay() {
    std::fputs(
        "qor16: no display (DISPLAY and WAYLAND_DISPLAY are not set); print from the shell with "
        "qor-print FILE..., or scripts/run --pdf OUT FILE\n",
        stderr);
}
