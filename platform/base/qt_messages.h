#pragma once
// Qt's own messages never reach standard error as they are: the program
// reports its failures in its own words. With QOR_DEBUG set every message is
// written out, for whoever looks into a fault.
void InstallQtMessageHandler();
