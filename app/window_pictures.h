#pragma once
// The window icon and the pictures of the three buttons, drawn in code.
#include <QIcon>

QIcon ProgramIcon();
QIcon PrintPicture();
QIcon HelpPicture();
QIcon ExitPicture();
