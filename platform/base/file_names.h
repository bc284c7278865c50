#pragma once
// The file layer. Names read from files are written the old way (backslashes,
// any letter case); they resolve to the file as given when it exists, else
// with "\" as a folder separator and each part matched without regard to
// letter case in its folder. A name with a drive letter names no file.
#include <optional>
#include <string>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

// The path on disk, or nothing when no file matches.
std::optional<QString> ResolveOldStyleName(const std::string& name);
bool FileExists(const std::string& name);
// Last change of the file; invalid when it does not exist.
QDateTime FileAge(const std::string& name);
// The current directory, as the program shows and stores it.
std::string CurrentDirectory();
// The name with its extension (from the last period of the file name part on)
// replaced; a name without one gets the extension appended.
std::string ReplaceExtension(const std::string& name, const std::string& extension);
// A file's last-change date and time as the page header shows it.
std::string DateTimeText(const QDateTime& when);
// The current directory becomes the folder where the file was found, whatever
// the letter case the name was typed in; false when there is no such folder.
bool EnterFolderOf(const std::string& name);
// A file name of the program's text (the file system's own bytes, UTF-8 where
// they are) for the file system, and back, byte for byte: a byte that is no
// UTF-8 travels as a character no valid name has. Qt shows such a path with
// that byte replaced and cannot open it; NativePath and OpenFile can.
QString NameToPath(const std::string& name);
std::string PathToName(const QString& path);
QByteArray NativePath(const QString& path);
// Opens the file at `path` (as NameToPath made it) for reading.
bool OpenFile(QFile& file, const QString& path);
// Last change of the file at `path`; invalid when it does not exist.
QDateTime LastChange(const QString& path);
// The name made absolute from the current directory, "." and ".." parts
// resolved, its bytes kept.
std::string AbsoluteName(const std::string& name);
// The name of a file chosen in Qt's file dialog, which shows a name that is
// no UTF-8 with its bad bytes replaced: the folder's entry it stands for.
std::string ChosenName(const QString& path);
