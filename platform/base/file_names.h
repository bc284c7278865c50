#pragma once
// The file layer. Names read from files are written the old way (backslashes,
// any letter case); they resolve to the file as given when it exists, else
// with "\" as a folder separator and each part matched without regard to
// letter case in its folder. A name with a drive letter names no file.
#include <optional>
#include <string>

#include <QDateTime>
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
// A file name of the program's text (UTF-8, the file system's own) for the
// file system, and back.
QString NameToPath(const std::string& name);
std::string PathToName(const QString& path);
