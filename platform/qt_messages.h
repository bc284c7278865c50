#pragma once
// Qt's own messages never reach standard error as they are. A warning is
// kept: when the Qt call it belongs to fails, it explains the program's own
// error. With QOR_DEBUG set every message is also written out, for
// whoever looks into a fault.
#include <string>

void InstallQtMessageHandler();
// The last warning Qt gave since the last call; empty when there was none.
std::string TakeQtWarning();
