#pragma once
// The window's standard boxes, its help window and the desktop's opener,
// installed into the application object once the window exists.
#include <string>

class QMessageBox;
class QWidget;

void InstallWindowBoxes(QWidget* window);
// A message in the program's message box (or where tests catch it).
void ShowWindowMessage(const std::string& message);
// Widens a box so that its title bar shows the whole title.
void FitTitle(QMessageBox& box);
