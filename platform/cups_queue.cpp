/*
 * Checks a CUPS destination before a job and the scheduler's status after it. Failures become "I/O
 * error" numbers through RaiseIOError.
 */
#include "platform/cups_queue.h"

#include <memory>

#include <cups/cups.h>

#include "platform/errors.h"
#include "platform/print_error_codes.h"

namespace {

// Frees the single destination that cupsGetNamedDest returned.
struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestFree>;

// An option the destination does not report reads as empty. The checks below then let it pass.
std::string Option(const cups_dest_t& dest, const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value != nullptr ? value : "";
}

bool SchedulerUnreachable(ipp_status_t status) {
    return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL;
}

// libcups reports a missing queue and a scheduler it cannot reach alike.
bool SchedulerAnswers() {
    constexpr int TimeoutMs = 3000;
    // Opens a blocking connection to the configured server and port, giving up after three
    // seconds.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                TimeoutMs, nullptr);
    if (http == nullptr)
        return false;
    httpClose(http);
    return true;
}

constexpr const char* PrinterStopped = "5";

}  // namespace

// Splits at the first slash, so "office/duplex" gives queue "office" and instance "duplex". An
// empty part is passed as null, asking CUPS for the default.
std::string ReadyCupsQueue(const std::string& name) {
    std::string queue = name;
    std::string instance;
    if (const auto slash = name.find('/'); slash != std::string::npos) {
        queue = name.substr(0, slash);
        instance = name.substr(slash + 1);
    }
    const DestPtr dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.empty() ? nullptr : queue.c_str(),
                                        instance.empty() ? nullptr : instance.c_str()));
    if (!dest) {
        // The connection probe runs only when the last error does not already show the scheduler
        // as unreachable.
        const bool unreachable = SchedulerUnreachable(cupsLastError()) || !SchedulerAnswers();
        RaiseIOError(unreachable ? DeviceNotReady : FileNotFound);
    }
    if (Option(*dest, "printer-is-accepting-jobs") == "false")
        RaiseIOError(DeviceWriteFault);
    if (Option(*dest, "printer-state") == PrinterStopped)
        RaiseIOError(DeviceWriteFault);
    // Returns the name CUPS resolved, so the default destination comes back under its own name.
    std::string full = dest->name;
    if (dest->instance != nullptr)
        full += std::string("/") + dest->instance;
    return full;
}

void CheckCupsJobAccepted() {
    const ipp_status_t status = cupsLastError();
    // IPP's successful statuses all sort at or below this one.
    if (status <= IPP_STATUS_OK_CONFLICTING)
        return;
    RaiseIOError(SchedulerUnreachable(status) ? DeviceNotReady : DeviceWriteFault);
}
