#include "app/event_guard.h"

#include <exception>

#include "platform/application.h"
#include "platform/errors.h"

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        const auto* platform = dynamic_cast<const PlatformError*>(&error);
        Application.ShowError(error.what(), platform != nullptr ? platform->Detail() : "");
    }
}
