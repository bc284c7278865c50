#pragma once
// Half-written files that an interrupted program must not leave behind. Once
// installed, SIGINT and SIGTERM remove them and end the program with 130 or
// 143 (128 and the signal's number), as a shell reports such an end.
#include <string>

void InstallInterruptCleanup();
// The file is removed if the program is interrupted before KeepOnInterrupt.
void RemoveOnInterrupt(const std::string& path);
void KeepOnInterrupt(const std::string& path);
