#pragma once
// The print command behind the Print button and the shell command: pick a
// file and a printer through the host's dialogs, reset the job, and hand the
// file to the printer for its kind. One command runs at a time.
class PrintHost;

void RunPrintCommand(PrintHost& form);
