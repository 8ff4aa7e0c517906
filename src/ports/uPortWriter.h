// SPDX-License-Identifier: GPL-3.0-or-later
// A port's outgoing side. Commands leave whole and in the order they were sent: by the
// sender's own non-blocking write when the device takes them at once, otherwise through a
// bounded queue that a writer thread of its own empties as the device takes data. No
// sender ever waits for a device: a device that takes nothing fills the queue, and what
// the queue cannot hold is dropped and counted, while every other port keeps its speed.
#pragma once

#include "datapath/uCommand.h"
#include "ports/uPortThread.h"
#include "ports/uWakeFd.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

class TPortWriter {
public:
    // A stream (a serial line) may take part of a command; a datagram socket takes each
    // command as one datagram or not at all. A stream socket is a stream whose far end may
    // go away: that is a failed write, not a signal that ends the program.
    enum class TMode { Stream, Datagram, StreamSocket };

    // queueSlots: how many commands may wait for the device.
    explicit TPortWriter(int queueSlots);
    ~TPortWriter();
    TPortWriter(const TPortWriter&) = delete;
    TPortWriter& operator=(const TPortWriter&) = delete;

    // Sends one datagram without waiting; returns what send() returns, errno set on -1.
    using TDatagramSend = std::function<long(const char* data, std::size_t size)>;

    // Starts the writer thread on an open, non-blocking device. onFailure runs on the
    // writer thread or a sender's thread when the device failed for good. A datagram
    // socket without a fixed peer passes how to send (fd is then only waited on).
    void Start(int fd, TMode mode, std::function<void()> onFailure = {},
               TDatagramSend sendDatagram = {});
    // Stops and joins the writer; commands still waiting are not sent any more.
    void Stop();

    // Any thread. True when the command went out or waits in the queue; false when the
    // writer is not started, the device failed, the device refused it, or the queue is full
    // (then it is dropped and counted).
    bool Send(std::string_view command);
    // Commands dropped because the queue was full.
    std::uint64_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }
    // A write failed for good: the device is gone.
    bool Failed() const { return failed_.load(std::memory_order_acquire); }
    // Its wake-up descriptors exist: out of descriptors, a writer cannot be made.
    bool Ready() const { return work_.Valid() && thread_.Valid(); }
    int Waiting() const;

private:
    enum class TWrite { Done, WouldBlock, Refused, Failed };
    struct TSlot {
        std::uint16_t Length = 0;
        char Data[MaxCommandLength];
    };

    // Non-blocking; written counts the bytes that went out (a stream may take part).
    TWrite TryWrite(const char* data, std::size_t size, std::size_t& written);
    // Under lock_: writes from the queue as long as the device takes data.
    void Drain();
    void Fail();
    void Run(const std::stop_token& stop);

    mutable std::mutex lock_;
    std::vector<TSlot> slots_;
    int head_ = 0;
    int count_ = 0;
    std::size_t frontDone_ = 0; // bytes of the first waiting command already written
    int fd_ = -1;
    TMode mode_ = TMode::Stream;
    bool running_ = false;
    std::function<void()> onFailure_;
    TDatagramSend sendDatagram_;
    std::atomic<std::uint64_t> dropped_{0};
    std::atomic<bool> failed_{false};
    TWakeFd work_;
    TPortThread thread_;
};
