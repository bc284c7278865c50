#pragma once
// Half-written output that an interrupted program must not leave behind.
// Once installed, SIGINT, SIGTERM, SIGHUP and SIGPIPE remove the files and
// withdraw the work registered here, then end the program with 128 and the
// signal's number, as a shell reports such an end. A file too large for the
// user's limit is no signal either (SIGXFSZ is ignored): the write that would
// pass the limit fails with EFBIG, an I/O error like any other.
#include <functional>
#include <string>

void InstallInterruptCleanup();
// The file is removed if the program is interrupted before KeepOnInterrupt.
void RemoveOnInterrupt(const std::string& path);
void KeepOnInterrupt(const std::string& path);

// Work that an interrupt must still do and that a signal handler cannot (it
// talks to another process): once registered, an interrupt wakes a thread of
// its own that does it, removes the files and ends the program, a few seconds
// later at most; the interrupted thread goes on meanwhile. One piece at a
// time; an empty function removes it.
void SetInterruptWork(std::function<void()> work);
