#pragma once
// Why a file cannot be read, in the system's own words ("No such file or
// directory", "Permission denied", "Is a directory"), for the second line of
// an error that names the file.
#include <string>

// The reason the named file cannot be opened for reading, looked up now.
std::string OpenFailureReason(const std::string& name);
// The second line of an error: the file's name, a colon and the reason.
std::string ReasonLine(const std::string& name, const std::string& reason);
