#pragma once
// Numbers of the input/output errors the print destinations and the printer
// text channel raise, in the old file system's numbering, so "I/O error %d"
// reads as it always did.
constexpr int FileNotFound = 2;        // no such print queue
constexpr int DiskWriteError = 101;    // the disk is full
constexpr int FileNotAssigned = 102;   // a channel used before it names a printer
constexpr int FileNotOpen = 103;       // drawing with no document open
constexpr int WriteFault = 105;        // the channel's document was ended under it
constexpr int DeviceNotReady = 152;    // the print scheduler cannot be reached
constexpr int DeviceWriteFault = 160;  // the destination refused or lost the output
