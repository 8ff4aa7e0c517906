// SPDX-License-Identifier: GPL-3.0-or-later
// What the receive threads of both port kinds share: a stoppable thread that sleeps in
// poll until its device has data or it is asked to stop, with no periodic time-out, and a
// pause after a device error that ends early on a stop request.
#pragma once

#include "ports/uWakeFd.h"

#include <functional>
#include <stop_token>
#include <thread>

class TPortThread {
public:
    // After a device error, the next try comes this much later.
    static constexpr int kErrorPauseMs = 10;

    TPortThread() = default;
    ~TPortThread() { Stop(); }
    TPortThread(const TPortThread&) = delete;
    TPortThread& operator=(const TPortThread&) = delete;

    // Runs body on a new thread until Stop. Created suspended: nothing runs before this.
    // Not without a stop descriptor: that thread could never be stopped and joined.
    void Start(std::function<void(std::stop_token)> body) {
        if (thread_.joinable() || stop_.stop_requested() || !stopWake_.Valid()) return;
        thread_ = std::thread([this, body = std::move(body)] { body(stop_.get_token()); });
    }
    // Asks the thread to end, wakes it from its wait and waits for it.
    void Stop() {
        stop_.request_stop();
        stopWake_.Signal();
        if (thread_.joinable()) thread_.join();
    }
    bool StopRequested() const { return stop_.stop_requested(); }
    // It can be started (its stop descriptor exists).
    bool Valid() const { return stopWake_.Valid(); }
    bool Running() const { return thread_.joinable(); }
    // Readable once a stop was requested: the thread waits on it beside its device.
    int StopFd() const { return stopWake_.Fd(); }

    // After a device error: wait a little before the next try, but not past a stop request.
    void Pause() { stopWake_.Wait(kErrorPauseMs); }

private:
    std::stop_source stop_;
    TWakeFd stopWake_;
    std::thread thread_;
};
