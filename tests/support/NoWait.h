#pragma once
// Runs a call that must never wait on a FIFO. Should it still run after a few seconds (blocked
// in the open of the FIFO, waiting for a writer), an alarm opens the FIFO for writing so that
// the call can go on and the test can end; the result tells whether that was needed.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

namespace nowait_detail {
inline char FifoPath[4096];
inline volatile sig_atomic_t Waited = 0;
inline volatile sig_atomic_t Writer = -1;

// A writer lets the blocked open go on; a second later it goes, and the reads find the end.
// It opens for reading too: the interrupted open has already let go of its end, and a FIFO
// without a reader takes no writer that will not wait.
inline void OnAlarm(int) {
    Waited = 1;
    if (Writer < 0) {
        Writer = ::open(FifoPath, O_RDWR | O_NONBLOCK);
        alarm(1);
    } else {
        ::close(Writer);
        Writer = -2;
    }
}
}  // namespace nowait_detail

// True when the call waited on the FIFO.
inline bool WaitedOnFifo(const std::string& fifo, const std::function<void()>& call, unsigned seconds = 5) {
    using namespace nowait_detail;
    std::strncpy(FifoPath, fifo.c_str(), sizeof FifoPath - 1);
    Waited = 0;
    Writer = -1;
    struct sigaction action {}, old {};
    action.sa_handler = OnAlarm;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, &old);
    alarm(seconds);
    call();
    alarm(0);
    sigaction(SIGALRM, &old, nullptr);
    if (Writer >= 0) ::close(Writer);
    return Waited != 0;
}
