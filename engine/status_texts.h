#pragma once
// The status texts that end a print command, shared by the printers, the
// command and the command line.
#include <string>

#include "platform/base/short_text.h"

constexpr const char* DoneText = "Done!";
constexpr const char* UnexpectedErrorText = "Unexpected ERROR!";
constexpr const char* CantPrintText = "Can't print this file...";

// The form of a unit or a chosen form file is not there; cut like every status text.
inline std::string MissingFormText(const std::string& formFileName) {
    return ShortText(formFileName + " file not find!");
}
