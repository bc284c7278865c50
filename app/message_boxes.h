#pragma once
// The window's standard boxes and the desktop's opener, installed into the
// application object once the window exists.
void InstallWindowBoxes();
