#pragma once
#include <functional>

// Every event handler runs inside this guard: an error raised in it is shown
// in the standard error box and the program keeps running. A failed print
// command has already ended its document and shown the options panel again
// by the time its error arrives here.
void RunGuarded(const std::function<void()>& handler);
