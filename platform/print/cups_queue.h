#pragma once
// What the program asks of the CUPS scheduler before a print job: the queue
// must exist, accept jobs and not be stopped (a rejecting queue would lose
// the job, a stopped one keep it unprinted), and its paper.
#include <optional>
#include <string>
#include <utility>

#include <cups/ipp.h>

// A paper as the scheduler gives it, in hundredths of a millimetre: its size
// and the unprintable margins at its edges.
struct QueueMedia {
    std::string name;  // the scheduler's own name of it, for the job
    int width = 0;
    int length = 0;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

struct ReadyQueue {
    std::string name;  // "queue" or "queue/instance"
    std::optional<QueueMedia> media;
};

// The queue (an empty name is the default destination) once it exists,
// accepts jobs and is not stopped, with its default media, or the media of
// that size (hundredths of a millimetre) when `paper` is given; no media when
// the scheduler names none. Otherwise raises "I/O error %d" with a detail
// naming the queue and the reason.
ReadyQueue ReadyCupsQueue(const std::string& name,
                          std::optional<std::pair<int, int>> paper = std::nullopt);
// The I/O error for a failure status of the scheduler.
int CupsErrorCode(ipp_status_t status);
// The second line of a queue's error: the queue and libcups' last reason.
std::string CupsQueueDetail(const std::string& queue);
