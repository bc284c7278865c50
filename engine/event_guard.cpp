/*
 * Runs an event handler and shows any std::exception it throws in the application's error box. The
 * detail line is added only when the error is a PlatformError.
 */
#include "engine/event_guard.h"

#include <exception>

#include "platform/base/application.h"
#include "platform/base/errors.h"

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        const auto* platform = dynamic_cast<const PlatformError*>(&error);
        Application.ShowError(error.what(), platform != nullptr ? platform->Detail() : "");
    }
}
