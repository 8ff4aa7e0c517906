// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uPortWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A queueSlots of 0 or less still gives one slot, so the modulo on slots_.size() never divides by
// zero.
TPortWriter::TPortWriter(int queueSlots) : slots_(std::size_t(std::max(1, queueSlots))) {}

TPortWriter::~TPortWriter() {
    Stop();
}

// A second Start while running changes nothing. Otherwise the ring, the partial-write offset and
// the failure flag are reset under the lock, so a restarted writer begins empty.
void TPortWriter::Start(int fd, TMode mode, std::function<void()> onFailure,
                        TDatagramSend sendDatagram) {
    {
        std::lock_guard lock(lock_);
        if (running_) return;
        fd_ = fd;
        mode_ = mode;
        onFailure_ = std::move(onFailure);
        sendDatagram_ = std::move(sendDatagram);
        head_ = count_ = 0;
        frontDone_ = 0;
        failed_.store(false);
        running_ = true;
    }
    thread_.Start([this](std::stop_token stop) { Run(stop); });
}

void TPortWriter::Stop() {
    // The thread is joined before lock_ is taken. Run locks on every round, so joining while
    // holding lock_ could deadlock. Clearing count_ discards whatever was still queued.
    thread_.Stop();
    std::lock_guard lock(lock_);
    running_ = false;
    count_ = 0;
    fd_ = -1;
}

int TPortWriter::Waiting() const {
    std::lock_guard lock(lock_);
    return count_;
}

TPortWriter::TWrite TPortWriter::TryWrite(const char* data, std::size_t size,
                                          std::size_t& written) {
    written = 0;
    while (written < size) {
        // Stream writes the unsent rest with write. StreamSocket uses send with MSG_NOSIGNAL, so a
        // vanished peer gives an error instead of SIGPIPE. Datagram always passes the whole
        // command, through sendDatagram_ when given, else send on the connected socket.
        const ssize_t n =
            mode_ == TMode::Stream ? ::write(fd_, data + written, size - written)
            : mode_ == TMode::StreamSocket
                ? ::send(fd_, data + written, size - written, MSG_DONTWAIT | MSG_NOSIGNAL)
            : sendDatagram_ ? ssize_t(sendDatagram_(data, size))
                            : ::send(fd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            written += std::size_t(n);
            if (mode_ == TMode::Datagram) return TWrite::Done;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return TWrite::WouldBlock;
        // A datagram the peer's system turned away (nobody listens there yet): this one
        // is lost, the socket stays good.
        if (mode_ == TMode::Datagram && n < 0 &&
            (errno == ECONNREFUSED || errno == EHOSTUNREACH || errno == ENETUNREACH ||
             errno == EMSGSIZE))
            return TWrite::Refused;
        // Any other error, or a write that returned 0, means the device is gone for good.
        return TWrite::Failed;
    }
    return TWrite::Done;
}

// Called with lock_ held. onFailure_ also runs under it, and std::mutex is not recursive, so that
// callback must not call Send or Waiting on this writer.
void TPortWriter::Fail() {
    failed_.store(true, std::memory_order_release);
    count_ = 0;
    frontDone_ = 0;
    if (onFailure_) onFailure_();
}

bool TPortWriter::Send(std::string_view command) {
    // Checked before locking: a command longer than a slot could never be queued.
    if (command.size() > MaxCommandLength) return false;
    std::lock_guard lock(lock_);
    if (!running_ || Failed()) return false;
    std::size_t written = 0;
    // The sender may write directly only when nothing waits; otherwise it would overtake queued
    // commands and break their order.
    if (count_ == 0) {
        switch (TryWrite(command.data(), command.size(), written)) {
        case TWrite::Done:
            return true;
        case TWrite::Refused:
            return false;
        case TWrite::Failed:
            Fail();
            return false;
        case TWrite::WouldBlock:
            break; // the writer takes it from here, with what is left of it
        }
    } else if (count_ == int(slots_.size())) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    TSlot& slot = slots_[std::size_t((head_ + count_) % int(slots_.size()))];
    slot.Length = std::uint16_t(command.size());
    std::memcpy(slot.Data, command.data(), command.size());
    // Records a partial write: if 5 of 12 bytes went out, frontDone_ becomes 5 and the writer
    // sends the remaining 7.
    if (count_ == 0) frontDone_ = written;
    // The writer is woken only on the step from empty to one command; with more waiting, it is
    // already polling the device for POLLOUT.
    if (++count_ == 1) work_.Signal();
    return true;
}

void TPortWriter::Drain() {
    while (count_ > 0 && !Failed()) {
        const TSlot& front = slots_[std::size_t(head_)];
        std::size_t written = 0;
        // Resumes the front command at the byte where the last partial write stopped.
        const TWrite result = TryWrite(front.Data + frontDone_, front.Length - frontDone_, written);
        if (result == TWrite::WouldBlock) {
            frontDone_ += written;
            return;
        }
        if (result == TWrite::Failed) {
            Fail();
            return;
        }
        // Done, or refused by the peer's system: either way this command is finished.
        head_ = (head_ + 1) % int(slots_.size());
        --count_;
        frontDone_ = 0;
    }
}

void TPortWriter::Run(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        bool waiting = false;
        int fd = -1;
        {
            std::lock_guard lock(lock_);
            Drain();
            // Copied under the lock so poll runs without it, and senders are never held up while
            // the thread sleeps.
            waiting = count_ > 0;
            fd = fd_;
        }
        // Asleep until the device can take more, a command waits, or a stop request.
        pollfd fds[3] = {{work_.Fd(), POLLIN, 0},
                         {thread_.StopFd(), POLLIN, 0},
                         {waiting ? fd : -1, POLLOUT, 0}};
        // A real poll error pauses the loop briefly instead of spinning; the pause ends early on a
        // stop request.
        if (::poll(fds, 3, -1) < 0 && errno != EINTR) thread_.Pause();
        // Clears the work signal, so the next poll sleeps until a new command arrives.
        if (fds[0].revents) work_.Drain();
    }
}
