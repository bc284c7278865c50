#pragma once
// The message of the platform error an action raises, or "no error".
#include <functional>
#include <string>

#include "platform/errors.h"

inline std::string PlatformErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const PlatformError& e) {
        return e.what();
    }
    return "no error";
}
