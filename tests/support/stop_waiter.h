#pragma once

#include <cerrno>
#include <csignal>

#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

// For a server program that a test or a benchmark starts: waits until the parent closes the
// program's standard input or sends SIGTERM or SIGINT. Make it before any thread starts, so every
// thread inherits the blocked signals and only wait() takes them (the program then ends through
// its destructors, with its files cleaned up).
class StopWaiter {
public:
    StopWaiter() {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGTERM);
        sigaddset(&signals_, SIGINT);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
        fd_ = signalfd(-1, &signals_, SFD_CLOEXEC);
    }
    ~StopWaiter() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StopWaiter(const StopWaiter&) = delete;
    StopWaiter& operator=(const StopWaiter&) = delete;

    // Returns at the end of standard input (or a failure to read it) or at a stop signal.
    void wait() {
        pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {fd_, POLLIN, 0}};
        char buffer[4096];
        for (;;) {
            if (::poll(watched, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (watched[1].revents != 0)
                return;
            if (watched[0].revents != 0 && ::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                return;
        }
    }

private:
    sigset_t signals_{};
    int fd_ = -1;
};
