/*
 * Checks a CUPS destination before a job is made. It looks the queue up by name and instance,
 * tells an unreachable scheduler apart from a missing queue, refuses a queue that rejects jobs or
 * is stopped, and reads its media. Each refusal is raised through RaiseIOError with the queue
 * named in the detail.
 */
#include "platform/print/cups_queue.h"

#include <memory>

#include <cups/cups.h>

#include "platform/base/errors.h"
#include "platform/base/print_error_codes.h"

namespace {

// cupsGetNamedDest returns a single destination, so it is freed as an array of one.
struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestFree>;

struct InfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using InfoPtr = std::unique_ptr<cups_dinfo_t, InfoFree>;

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
    // The connection serves only as a probe: it is closed at once, and reaching the server is the
    // whole answer.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                TimeoutMs, nullptr);
    if (http == nullptr)
        return false;
    httpClose(http);
    return true;
}

constexpr const char* PrinterStopped = "5";

std::string QueueName(const std::string& name) {
    return name.empty() ? std::string("(the default queue)") : name;
}

std::optional<QueueMedia> Media(cups_dest_t* dest, std::optional<std::pair<int, int>> paper) {
    const InfoPtr info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest));
    if (!info)
        return std::nullopt;
    cups_size_t size = {};
    // With `paper`, the media of that size in hundredths of a millimetre; without it, the queue's
    // default. A zero result or an empty size means no media.
    const int found =
        paper ? cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, dest, info.get(), paper->first,
                                       paper->second, CUPS_MEDIA_FLAGS_DEFAULT, &size)
              : cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info.get(),
                                        CUPS_MEDIA_FLAGS_DEFAULT, &size);
    if (found == 0 || size.width <= 0 || size.length <= 0)
        return std::nullopt;
    return QueueMedia{size.media, size.width, size.length, size.left,
                      size.right, size.top,   size.bottom};
}

}  // namespace

// Service-unavailable and internal errors mean the scheduler could not be reached; every other
// failure counts as a write fault.
int CupsErrorCode(ipp_status_t status) {
    return SchedulerUnreachable(status) ? DeviceNotReady : DeviceWriteFault;
}

std::string CupsQueueDetail(const std::string& queue) {
    return "Print queue " + QueueName(queue) + ": " + cupsLastErrorString();
}

ReadyQueue ReadyCupsQueue(const std::string& name, std::optional<std::pair<int, int>> paper) {
    std::string queue = name;
    std::string instance;
    // "office/duplex" splits into queue "office" and instance "duplex". An empty part is passed as
    // null, which asks libcups for the default.
    if (const auto slash = name.find('/'); slash != std::string::npos) {
        queue = name.substr(0, slash);
        instance = name.substr(slash + 1);
    }
    const DestPtr dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.empty() ? nullptr : queue.c_str(),
                                        instance.empty() ? nullptr : instance.c_str()));
    if (!dest) {
        // Built from the lookup's error first, before the probe below makes calls of its own.
        const std::string detail = CupsQueueDetail(name);
        // The probe runs only when the status does not already show the scheduler down. A queue is
        // reported missing only when the scheduler answers.
        const bool unreachable = SchedulerUnreachable(cupsLastError()) || !SchedulerAnswers();
        RaiseIOError(unreachable ? DeviceNotReady : FileNotFound, detail);
    }
    if (Option(*dest, "printer-is-accepting-jobs") == "false")
        RaiseIOError(DeviceWriteFault, "Print queue " + QueueName(name) + " rejects jobs");
    if (Option(*dest, "printer-state") == PrinterStopped)
        RaiseIOError(DeviceWriteFault, "Print queue " + QueueName(name) + " is stopped");
    // Taken from the destination found, so an empty name becomes the default queue's real name for
    // the job.
    std::string full = dest->name;
    if (dest->instance != nullptr)
        full += std::string("/") + dest->instance;
    return {full, Media(dest.get(), paper)};
}
