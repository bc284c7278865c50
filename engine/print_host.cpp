#include "engine/print_host.h"

void PrintHost::SetStatus(const std::string& text) {
    LastStatus = text;
    statusIsError_ = false;
    ShowStatus(text);
    if (StatusObserver)
        StatusObserver(text);
}

void PrintHost::SetErrorStatus(const std::string& text) {
    SetStatus(text);
    statusIsError_ = true;
}
