// SPDX-License-Identifier: GPL-3.0-or-later
// A descriptor that one thread makes readable to wake another from poll: the way a
// thread that sleeps on its device is told to stop, or a writer that there is work.
#pragma once

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

class TWakeFd {
public:
    TWakeFd() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~TWakeFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    TWakeFd(const TWakeFd&) = delete;
    TWakeFd& operator=(const TWakeFd&) = delete;

    int Fd() const { return fd_; }
    // False when the system had no descriptor left for it: nothing could ever wake the
    // thread that would wait on it.
    bool Valid() const { return fd_ >= 0; }
    // Any thread: the descriptor becomes readable until Drain.
    void Signal() {
        const std::uint64_t one = 1;
        while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }
    // Readable no more.
    void Drain() {
        std::uint64_t count;
        while (::read(fd_, &count, sizeof count) < 0 && errno == EINTR) {
        }
    }
    // Sleeps at most ms milliseconds, or until signalled; the signal stays.
    void Wait(int ms) {
        pollfd pfd{fd_, POLLIN, 0};
        while (::poll(&pfd, 1, ms) < 0 && errno == EINTR) {
        }
    }

private:
    int fd_;
};
