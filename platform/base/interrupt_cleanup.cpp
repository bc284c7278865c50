#include "platform/base/interrupt_cleanup.h"

#include <csignal>
#include <cstring>

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// A print command writes one file at a time; a few places are plenty.
struct Slot {
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX] = {};
};
Slot Slots[4];

// Only what is safe inside a signal handler: unlink and _exit.
extern "C" void RemoveAndExit(int signal) {
    for (Slot& slot : Slots)
        if (slot.used != 0)
            unlink(slot.path);
    _exit(128 + signal);
}

// The handler must never see a slot half written.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &held, &saved_);
    }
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
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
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
