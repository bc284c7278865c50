#pragma once
#include <functional>

class TForm1;

// Every event handler runs inside this guard: an error raised in it is shown
// in the standard error box and the program keeps running. After a failed
// print command it also ends the open print document, keeping what was
// printed, and shows the options panel again so the next command starts clean;
// a handler that fails while a command still runs leaves that command alone.
void RunGuarded(TForm1& form, const std::function<void()>& handler);
