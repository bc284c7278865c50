#include "platform/base/interrupt_cleanup.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int Interrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// A print command writes one file at a time; a few places are plenty. A slot
// is read by the handler and by the work thread: its path is complete before
// it is marked used.
struct Slot {
    std::atomic<int> used = 0;
    char path[PATH_MAX] = {};
};
Slot Slots[4];
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the slots");

// The interrupt work: its thread waits on `wake` for the signal's number.
struct Work {
    std::mutex mutex;
    std::function<void()> work;
    int wake[2] = {-1, -1};
};
Work& TheWork() {
    static Work* work = new Work;  // lives as long as the signals may come
    return *work;
}
volatile sig_atomic_t WorkThreadReady = 0;
// The signal being answered, for the watchdog's exit.
volatile sig_atomic_t Answering = 0;
// How long the work may take (the scheduler may not answer).
constexpr unsigned WorkWaitSeconds = 5;

void SetMask(int how, sigset_t* saved) {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : Interrupts)
        sigaddset(&held, signal);
    pthread_sigmask(how, &held, saved);
}

// Only what is safe inside a signal handler: unlink, write and _exit.
void RemoveFiles() {
    for (Slot& slot : Slots)
        if (slot.used.load(std::memory_order_acquire) != 0)
            unlink(slot.path);
}

extern "C" void RemoveAndExit(int signal) {
    // With work to do, the work thread ends the program. The thread the
    // signal stopped goes on meanwhile: waiting here could hold a lock
    // (the allocator's, the library's) that the work needs.
    if (WorkThreadReady != 0) {
        const auto number = static_cast<unsigned char>(signal);
        if (write(TheWork().wake[1], &number, 1) == 1)
            return;
    }
    RemoveFiles();
    _exit(128 + signal);
}

extern "C" void WorkTookTooLong(int) {
    RemoveFiles();
    _exit(128 + Answering);
}

void RunWork() {
    sigset_t saved;
    SetMask(SIG_BLOCK, &saved);  // the signals go to the threads that wait for this one
    Work& work = TheWork();
    unsigned char number = 0;
    for (;;) {
        const ssize_t got = read(work.wake[0], &number, 1);
        if (got == 1)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        return;
    }
    Answering = number;
    struct sigaction watchdog = {};
    watchdog.sa_handler = WorkTookTooLong;
    sigemptyset(&watchdog.sa_mask);
    sigaction(SIGALRM, &watchdog, nullptr);
    alarm(WorkWaitSeconds);
    {
        const std::lock_guard lock(work.mutex);
        if (work.work)
            work.work();
    }
    RemoveFiles();
    _exit(128 + number);
}

void StartWorkThread() {
    static std::once_flag started;
    std::call_once(started, [] {
        Work& work = TheWork();
        if (pipe2(work.wake, O_CLOEXEC) != 0)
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
    // A thread that goes on while the work thread ends the program must not
    // see its calls fail for the interrupt.
    action.sa_flags = SA_RESTART;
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
        if (slot.used.load(std::memory_order_relaxed) == 0) {
            std::memcpy(slot.path, path.c_str(), path.size() + 1);
            slot.used.store(1, std::memory_order_release);
            return;
        }
    }
}

void KeepOnInterrupt(const std::string& path) {
    const SignalsHeld held;
    for (Slot& slot : Slots)
        if (slot.used.load(std::memory_order_acquire) != 0 && path == slot.path)
            slot.used.store(0, std::memory_order_release);
}

void SetInterruptWork(std::function<void()> work) {
    if (work)
        StartWorkThread();
    Work& state = TheWork();
    const std::lock_guard lock(state.mutex);
    state.work = std::move(work);
}
