#pragma once
// The window icon and the pictures of the three buttons, drawn in code.
#include <QIcon>
#include <QPixmap>

// The program's picture at any size; the window icon holds it at several.
QPixmap ProgramPicture(int size);
QIcon ProgramIcon();
QIcon PrintPicture();
QIcon HelpPicture();
QIcon ExitPicture();
// Marks the status line while the last print's failure stands.
QIcon FailedPicture();
