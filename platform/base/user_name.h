#pragma once
// Who the program runs for, as the system knows them.
#include <string>

// The user's full name from the account's comment field (up to its first
// comma), else the login name; empty when the system knows neither.
std::string UserFullName();
// The account's comment field as the full name in it: up to its first comma.
std::string FullNameOfGecos(const std::string& gecos);
