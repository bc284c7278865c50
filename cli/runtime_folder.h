#pragma once
// The private runtime folder Qt wants when the session has none.
#include <string>

// A folder of the user's own with mode 0700 under `temporary`: the usual
// name when it is such a folder or can be made, never by following a link
// or changing a folder that is there; else a fresh one of its own. Empty when
// none can be made.
std::string PrivateRuntimeFolder(const std::string& temporary);
