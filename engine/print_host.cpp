/*
 * Records the last status text, whether it is an error and its detail, then shows it and tells any
 * observers, the status before the detail.
 */
#include "engine/print_host.h"

void PrintHost::SetStatus(const std::string& text) {
    LastStatus = text;
    LastStatusDetail.clear();
    statusIsError_ = false;
    ShowStatus(text);
    if (StatusObserver)
        StatusObserver(text);
}

void PrintHost::SetErrorStatus(const std::string& text, const std::string& detail) {
    SetStatus(text);
    // Set after SetStatus, because SetStatus clears both the error flag and the detail.
    statusIsError_ = true;
    LastStatusDetail = detail;
    if (!detail.empty() && StatusDetailObserver)
        StatusDetailObserver(detail);
}
