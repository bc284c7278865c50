#pragma once
// What the program asks of the CUPS scheduler around a print job. Qt reports
// almost no CUPS failure (a rejecting queue loses the job silently, an unknown
// name falls back to the default printer), so these checks come first.
#include <string>

// The full name of the queue ("queue" or "queue/instance"; empty for the
// default destination) once it exists, accepts jobs and is not stopped;
// otherwise raises "I/O error %d".
std::string ReadyCupsQueue(const std::string& name);
// After a job was handed over: raises "I/O error %d" when the scheduler
// refused it.
void CheckCupsJobAccepted();
