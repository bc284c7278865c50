#include "platform/base/interrupt_cleanup.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int Interrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// A print command writes one file at a time; a few places are plenty.
struct Slot {
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX] = {};
};
Slot Slots[4];

// The interrupt work: its thread waits on `wake` and answers on `done`.
struct Work {
    std::mutex mutex;
    std::function<void()> work;
    int wake[2] = {-1, -1};
    int done[2] = {-1, -1};
};
Work& TheWork() {
    static Work* work = new Work;  // lives as long as the signals may come
    return *work;
}
volatile sig_atomic_t WorkSet = 0;
volatile sig_atomic_t WorkThreadReady = 0;
// How long an interrupt waits for its work (the scheduler may not answer).
constexpr int WorkWaitMs = 5000;

void SetMask(int how, sigset_t* saved) {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : Interrupts)
        sigaddset(&held, signal);
    pthread_sigmask(how, &held, saved);
}

// Only what is safe inside a signal handler: unlink, write, poll and _exit.
extern "C" void RemoveAndExit(int signal) {
    for (Slot& slot : Slots)
        if (slot.used != 0)
            unlink(slot.path);
    if (WorkSet != 0 && WorkThreadReady != 0) {
        Work& work = TheWork();
        const char wake = 1;
        if (write(work.wake[1], &wake, 1) == 1) {
            pollfd answer{work.done[0], POLLIN, 0};
            poll(&answer, 1, WorkWaitMs);
        }
    }
    _exit(128 + signal);
}

void RunWork() {
    sigset_t saved;
    SetMask(SIG_BLOCK, &saved);  // the signals go to the threads that wait for this one
    Work& work = TheWork();
    for (;;) {
        char wake = 0;
        const ssize_t got = read(work.wake[0], &wake, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1)
            return;
        {
            const std::lock_guard lock(work.mutex);
            if (work.work)
                work.work();
        }
        const char done = 1;
        [[maybe_unused]] const ssize_t told = write(work.done[1], &done, 1);
    }
}

void StartWorkThread() {
    static std::once_flag started;
    std::call_once(started, [] {
        Work& work = TheWork();
        if (pipe2(work.wake, O_CLOEXEC) != 0 || pipe2(work.done, O_CLOEXEC) != 0)
            return;
        try {
            std::thread(RunWork).detach();
            WorkThreadReady = 1;
        } catch (const std::exception&) {
            // No thread to be had: an interrupt only removes the files.
        }
    });
}

// The handler must never see a slot half written.
class SignalsHeld {
  public:
    SignalsHeld() { SetMask(SIG_BLOCK, &saved_); }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t saved_;
};

}  // namespace

void InstallInterruptCleanup() {
    struct sigaction action = {};
    action.sa_handler = RemoveAndExit;
    sigemptyset(&action.sa_mask);
    for (const int signal : Interrupts)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : Interrupts)
        sigaction(signal, &action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

void RemoveOnInterrupt(const std::string& path) {
    if (path.size() >= PATH_MAX)
        return;
    const SignalsHeld held;
    for (Slot& slot : Slots) {
        if (slot.used == 0) {
            std::memcpy(slot.path, path.c_str(), path.size() + 1);
            slot.used = 1;
            return;
        }
    }
}

void KeepOnInterrupt(const std::string& path) {
    const SignalsHeld held;
    for (Slot& slot : Slots)
        if (slot.used != 0 && path == slot.path)
            slot.used = 0;
}

void SetInterruptWork(std::function<void()> work) {
    if (work)
        StartWorkThread();
    // Held, so that the handler never waits for a thread that waits for this one.
    const SignalsHeld held;
    Work& state = TheWork();
    const std::lock_guard lock(state.mutex);
    WorkSet = work ? 1 : 0;
    state.work = std::move(work);
}
