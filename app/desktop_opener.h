#pragma once
// Opens a file or a folder with the desktop's program for it. The opener's
// own answer is waited for: a desktop without an opener, or without a
// program for the kind of file, is reported in a box, not passed over.
#include <QString>

// False when no opener can be started at all (reported too); a failure the
// opener answers later is reported when it comes.
bool OpenOnDesktop(const QString& path);
