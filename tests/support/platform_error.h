#pragma once
// The message of the platform error an action raises, or "no error".
#include <functional>
#include <string>

#include "platform/base/errors.h"

inline std::string PlatformErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const PlatformError& e) {
        return e.what();
    }
    return "no error";
}

// The detail (the second line) of the platform error an action raises, or
// "no error".
inline std::string PlatformErrorDetailOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const PlatformError& e) {
        return e.Detail();
    }
    return "no error";
}
